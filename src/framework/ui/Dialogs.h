#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace fw {

// The one door to message boxes and modal windows, so tests can answer them
// without blocking. Without a handler installed the real boxes are shown.
class Dialogs {
public:
    enum class Icon { None, Information, Warning, Error, Question };
    // OkOpenFolder: "OK" and "Abrir pasta" (Result::OpenFolder).
    enum class Buttons { Ok, YesNo, OkCancel, OkOpenFolder };
    enum class Result { Ok, Cancel, Yes, No, OpenFolder };

    struct Message {
        QString title;
        QString text;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        Result defaultButton = Result::Ok;
        // Shown under the text: the reason behind it, in the words of whoever gave it.
        QString detail = {};
    };

    class Handler {
    public:
        virtual ~Handler() = default;
        virtual Result message(QWidget* parent, const Message& message) = 0;
        virtual int exec(QDialog* dialog) = 0;
    };

    // nullptr restores the real boxes; the handler is not owned.
    static void setHandler(Handler* handler);

    static Result message(QWidget* parent, const Message& message);
    // An error box titled with the application's name, with the error icon.
    static void error(QWidget* parent, const QString& text);
    // A plain notice titled with the application's name.
    static void notice(QWidget* parent, const QString& text);
    static Result askYesNo(QWidget* parent, const QString& text, Result defaultButton = Result::Yes);
    static Result askOkCancel(QWidget* parent, const QString& text, Result defaultButton = Result::Ok);
    // Shows a window modally and gives its result.
    static int exec(QDialog* dialog);
};

} // namespace fw
