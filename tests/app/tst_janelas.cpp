#include "DialogRecorder.h"
#include "TestDatabases.h"

#include "access/UAcess.h"
#include "access/UAlteraSenha.h"
#include "access/USenPad.h"
#include "app/Startup.h"
#include "app/UMenu.h"
#include "data/UdtMod.h"
#include "data/UdtmdPrinc.h"
#include "import/UProgressoImportacao.h"
#include "import/UResumoImportacao.h"
#include "projects/UCadProjeto.h"
#include "projects/UCalend.h"
#include "projects/UConCoordenador.h"
#include "projects/UConProjetos.h"
#include "reports/uFrmRelProjetos.h"
#include "update/UnAtualiza.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QtTest>
#include <memory>

// Every window at the size it opens with: each caption fits its control,
// each control lies inside its parent and on the screen, and none covers
// another. Offscreen the fonts are the same as on
// the desktop; what a caption needs is what its size hint asks for.
class TstJanelas : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabases> dbs;
    std::unique_ptr<TDtMdPrincipal> principal;
    std::unique_ptr<TDtMod> mod;
    std::unique_ptr<TFrmCalend> calendario;
    std::unique_ptr<TFrmMenu> menu;
    std::unique_ptr<DialogRecorder> dialogs;

    std::unique_ptr<QWidget> abre(const QString& nome) {
        if (nome == QStringLiteral("acesso"))
            return std::make_unique<TFrmAcess>(*principal, *mod);
        if (nome == QStringLiteral("alterar senha"))
            return std::make_unique<TFrmAlteraSenha>(*principal, *mod);
        if (nome == QStringLiteral("senha padrão"))
            return std::make_unique<TFrmSenPad>(*mod);
        if (nome == QStringLiteral("menu")) {
            auto m = std::make_unique<TFrmMenu>(*principal);
            m->setLogin([this](TFrmMenu&) { principal->LoginOk = true; });
            return m;
        }
        if (nome == QStringLiteral("cadastro"))
            return std::make_unique<TFrmCadProjeto>(*principal, *calendario);
        if (nome == QStringLiteral("calendário"))
            return std::make_unique<TFrmCalend>();
        if (nome == QStringLiteral("consulta de projetos"))
            return std::make_unique<TFrmConProjetos>(*principal);
        if (nome == QStringLiteral("consulta de coordenadores"))
            return std::make_unique<TFrmConCoordenador>(*principal);
        if (nome == QStringLiteral("relatório"))
            return std::make_unique<TFrmRelProjetos>(*principal);
        if (nome == QStringLiteral("atualização"))
            return std::make_unique<TFrmAtualiza>(1);
        if (nome == QStringLiteral("progresso da importação")) {
            auto p = std::make_unique<TFrmProgressoImportacao>();
            p->inicia(1234);
            p->avanca(1000, 900);
            return p;
        }
        if (nome == QStringLiteral("resultado da importação")) {
            ImportaProjetos::Resumo r;
            r.lidos = 12345;
            r.recusados.push_back({QStringLiteral("2O100005"), QStringLiteral("O código não começa pelo ano do projeto (\"2O10\").")});
            return std::make_unique<TFrmResumoImportacao>(r);
        }
        return nullptr;
    }

private slots:
    void initTestCase() { preparaAplicacao(*qApp); }

    void init() {
        dbs = std::make_unique<TestDatabases>();
        principal = std::make_unique<TDtMdPrincipal>();
        principal->DbZel.setLocation(dbs->mainPath());
        principal->DbZel.open();
        principal->Matricula = QStringLiteral("1102387");
        principal->Nivel = 1;
        principal->Modulo = 2;
        principal->TipoProjeto = 2;
        mod = std::make_unique<TDtMod>(*principal, dbs->researchPath());
        calendario = std::make_unique<TFrmCalend>();
        menu = std::make_unique<TFrmMenu>(*principal);
        dialogs = std::make_unique<DialogRecorder>();
    }
    void cleanup() {
        dialogs.reset();
        menu.reset();
        calendario.reset();
        mod.reset();
        principal.reset();
        dbs.reset();
    }

    void legendasCabem_data() {
        QTest::addColumn<QString>("janela");
        for (const char* j : {"acesso", "alterar senha", "senha padrão", "menu", "cadastro", "calendário", "consulta de projetos",
                              "consulta de coordenadores", "relatório", "atualização", "progresso da importação",
                              "resultado da importação"})
            QTest::newRow(j) << QString::fromUtf8(j);
    }
    void legendasCabem() {
        QFETCH(QString, janela);
        std::unique_ptr<QWidget> w = abre(janela);
        QVERIFY(w);
        if (qobject_cast<QMainWindow*>(w.get()))
            w->showMaximized(); // as the program shows it
        else
            w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QStringList faltas;
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (!c->isVisibleTo(w.get()))
                continue;
            QString texto;
            if (auto* l = qobject_cast<QLabel*>(c); l && !l->wordWrap())
                texto = l->text();
            else if (auto* b = qobject_cast<QAbstractButton*>(c))
                texto = b->text();
            const QString nome = c->objectName().isEmpty() ? texto : c->objectName();
            if (!texto.isEmpty()) {
                // What the caption itself needs: its text (an icon beside it),
                // the indicator of a radio or check box; push buttons are
                // drawn inside a 2-pixel frame. The style's minimum width of
                // a push button is not a need.
                const QFontMetrics fm = c->fontMetrics();
                int largura = fm.horizontalAdvance(QString(texto).remove(QRegularExpression(QStringLiteral("&(?!&)"))));
                if (auto* b = qobject_cast<QAbstractButton*>(c)) {
                    if (!b->icon().isNull())
                        largura += b->iconSize().width() + 4;
                    largura += qobject_cast<QPushButton*>(c) ? 4 : 0;
                    if (qobject_cast<QRadioButton*>(c) || qobject_cast<QCheckBox*>(c))
                        largura = std::max(largura, c->sizeHint().width());
                } else {
                    largura = c->sizeHint().width(); // a label's lines, its margins and indent
                }
                // A line's leading may overlap the box by a pixel or two.
                const int altura = fm.height() - 2;
                if (largura > c->width() || altura > c->height())
                    faltas << QStringLiteral("%1 \"%2\": %3x%4 where it needs %5x%6")
                                  .arg(nome, texto)
                                  .arg(c->width())
                                  .arg(c->height())
                                  .arg(largura)
                                  .arg(altura);
            }
            QWidget* pai = c->parentWidget();
            // Whatever the scale, the window and each control lie on the
            // screen; a control in a scrolled area is reached by scrolling.
            const bool rolavel = [c, &w] {
                for (QWidget* p = c->parentWidget(); p && p != w.get(); p = p->parentWidget())
                    if (qobject_cast<QScrollArea*>(p))
                        return true;
                return false;
            }();
            if (const QScreen* tela = w->screen(); tela && !rolavel) {
                const QRect area = tela->availableGeometry();
                const QRect naTela(c->mapToGlobal(QPoint(0, 0)), c->size());
                if (!area.contains(naTela))
                    faltas << QStringLiteral("%1 (%2) lies outside the %3x%4 screen")
                                  .arg(nome, QLatin1String(c->metaObject()->className()))
                                  .arg(area.width())
                                  .arg(area.height());
            }
            // What a scrolled area scrolls is larger than its view by design.
            const auto* area = pai ? qobject_cast<const QScrollArea*>(pai->parentWidget()) : nullptr;
            const bool rolado = area && area->widget() == c;
            if (pai && !c->isWindow() && !rolado && !pai->rect().contains(c->geometry()))
                faltas << QStringLiteral("%1 (%2) runs out of %3").arg(nome, QLatin1String(c->metaObject()->className()),
                                                                      pai->objectName());
        }
        // No control covers another of the same parent: among the controls
        // the window itself places (named, not a composite widget's parts).
        auto propria = [](const QWidget* c) {
            return !c->objectName().isEmpty() && !c->objectName().startsWith(QLatin1String("qt_")) && !c->isWindow();
        };
        // A label covers what its text needs and a space after it, so two
        // captions on a line never read as one.
        auto ocupa = [](const QWidget* c) {
            QRect r = c->geometry();
            if (auto* l = qobject_cast<const QLabel*>(c); l && !l->wordWrap() && (l->alignment() & Qt::AlignLeft))
                r.setWidth(l->sizeHint().width() + l->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
            return r;
        };
        const QList<QWidget*> todos = w->findChildren<QWidget*>();
        for (qsizetype i = 0; i < todos.size(); ++i) {
            QWidget* a = todos[i];
            if (!propria(a) || !a->isVisibleTo(w.get()))
                continue;
            for (qsizetype j = i + 1; j < todos.size(); ++j) {
                QWidget* b = todos[j];
                if (b->parentWidget() != a->parentWidget() || !propria(b) || !b->isVisibleTo(w.get()))
                    continue;
                const QRect comum = ocupa(a) & ocupa(b);
                // A shared pixel of two frames is no overlap.
                if (comum.width() > 1 && comum.height() > 1)
                    faltas << QStringLiteral("%1 and %2 overlap by %3x%4")
                                  .arg(a->objectName(), b->objectName())
                                  .arg(comum.width())
                                  .arg(comum.height());
            }
        }
        if (!faltas.isEmpty())
            faltas.prepend(QStringLiteral("window at %1,%2 %3x%4 (frame %5x%6)")
                               .arg(w->x())
                               .arg(w->y())
                               .arg(w->width())
                               .arg(w->height())
                               .arg(w->frameGeometry().width())
                               .arg(w->frameGeometry().height()));
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
    }

    // A form larger than the screen scrolls, and the control that takes the
    // focus comes into view: every one of them is reached from the keyboard.
    void formularioMaiorRola_data() {
        QTest::addColumn<QString>("janela");
        for (const char* j : {"cadastro", "consulta de projetos", "consulta de coordenadores"})
            QTest::newRow(j) << QString::fromUtf8(j);
    }
    void formularioMaiorRola() {
        QFETCH(QString, janela);
        std::unique_ptr<QWidget> w = abre(janela);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto* area = w->findChild<QScrollArea*>(QStringLiteral("ScreenFitArea"));
        if (!area)
            QSKIP("the form fits this screen");
        QVERIFY(w->screen()->availableGeometry().contains(w->frameGeometry()));
        QList<QWidget*> focaveis;
        for (QWidget* c : area->widget()->findChildren<QWidget*>())
            if (c->isVisibleTo(w.get()) && c->isEnabled() && c->focusPolicy() & Qt::TabFocus)
                focaveis << c;
        QVERIFY(!focaveis.isEmpty());
        for (QWidget* c : focaveis) {
            c->setFocus();
            QCoreApplication::processEvents();
            const QRect naJanela(c->mapTo(w.get(), QPoint(0, 0)), c->size());
            QVERIFY2(area->viewport()->geometry().intersects(naJanela),
                     qPrintable(QStringLiteral("%1 out of view").arg(c->objectName())));
        }
    }
};

QTEST_MAIN(TstJanelas)
#include "tst_janelas.moc"
