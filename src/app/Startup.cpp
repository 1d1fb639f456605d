#include "Startup.h"

#include "UMenu.h"
#include "access/UAcess.h"
#include "projects/UCalend.h"
#include "data/Schema.h"
#include "data/UdtMod.h"
#include "data/UdtmdPrinc.h"
#include "framework/db/DbError.h"
#include "framework/ui/Dialogs.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

void preparaAplicacao(QApplication& app) {
    app.setApplicationName(QStringLiteral("Varnel"));
    // No display name: the platform would append it to every window's caption.
    app.setProperty("helpFile", QString());
    // The staff read Brazilian dates and amounts whatever the machine's locale.
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brasil);
    auto traducao = new QTranslator(&app);
    if (traducao->load(brasil, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(traducao);
}

int executaVarnel(QApplication& app) {
    preparaAplicacao(app);

    TDtMdPrincipal principal;
    TFrmMenu menu(principal);
    TFrmCalend calendario(&menu);
    menu.setCalendario(&calendario);
    std::unique_ptr<TDtMod> dtMod;
    try {
        dtMod = std::make_unique<TDtMod>(principal, schema::localPesquisaPadrao());
    } catch (const fw::DbError& e) {
        // Without the research database the program does not start.
        fw::Dialogs::error(nullptr, e.message());
        return 1;
    }
    menu.setDtMod(dtMod.get());
    TFrmAcess acesso(principal, *dtMod, menu);
    menu.setLogin([&acesso](TFrmMenu&) { fw::Dialogs::exec(&acesso); });
    menu.showMaximized();
    return app.exec();
}
