#include "Startup.h"
#include "framework/ui/ScreenFit.h"

#include "BancosDemo.h"
#include "ConfigIni.h"
#include "UMenu.h"
#include "access/UAcess.h"
#include "data/Schema.h"
#include "data/UdtMod.h"
#include "data/UdtmdPrinc.h"
#include "framework/db/DbError.h"
#include "framework/platform/TerminationRequest.h"
#include "framework/platform/TerminationSignals.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/UserError.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QTimer>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <memory>

namespace {

// Ends the run from whatever window is open. The request is noted first, for
// work that does not return to an event loop until it ends (the import asks
// for it between rows). exit() then: every running event loop returns, the
// modal windows' nested ones included, so each handler unwinds to its caller
// and a box a closing window might still ask returns at once. The
// connections are closed, rolling back what is open, by the data modules'
// destructors as executaVarnel returns.
void encerraAPedido(int status) {
    fw::TerminationRequest::post(status);
    QCoreApplication::exit(status);
    QList<QPointer<QWidget>> janelas;
    for (QWidget* w : QApplication::topLevelWidgets())
        janelas << w;
    for (const QPointer<QWidget>& w : janelas)
        if (auto* dialogo = qobject_cast<QDialog*>(w.data()); dialogo && dialogo->isVisible())
            dialogo->reject();
    for (const QPointer<QWidget>& w : janelas)
        if (w && w->isVisible())
            w->close();
}

} // namespace

void preparaAplicacao(QApplication& app) {
    app.setApplicationName(QStringLiteral("Varnel"));
    // No display name: the platform would append it to every window's caption.
    // The installed desktop entry: the desktop takes the program's name and
    // icon for its windows from it. (Loading the icon here would cost the
    // start-up an icon-theme search, and Qt draws no SVG without a plugin.)
    QGuiApplication::setDesktopFileName(QStringLiteral("varnel"));
    // The staff read Brazilian dates and amounts whatever the machine's locale.
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brasil);
    auto traducao = new QTranslator(&app);
    if (traducao->load(brasil, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(traducao);
    fw::ScreenFit::install(&app);
}

int executaVarnel(QApplication& app) {
    preparaAplicacao(app);
    fw::TerminationSignals pedidos;
    QObject::connect(&pedidos, &fw::TerminationSignals::requested, &app, &encerraAPedido);

    // An installed program's first start, with no database set up anywhere:
    // the demonstration databases in the user's folder, if the user wants them.
    const QString pasta = schema::pastaDados();
    if (BancosDemo::faltam(ConfigIni::ler(ConfigIni::caminhoPadrao()).principal.servidor, pasta,
                           pasta == schema::pastaDadosDoUsuario())) {
        const BancosDemo::Resultado r = BancosDemo::oferece(nullptr, pasta, BancosDemo::ferramentaPadrao());
        if (fw::TerminationRequest::pending())
            return fw::TerminationRequest::exitStatus();
        if (r == BancosDemo::Resultado::Recusados)
            return 0;
        if (r == BancosDemo::Resultado::Falhou)
            return 1;
    }

    TDtMdPrincipal principal;
    TFrmMenu menu(principal);
    TDtMod dtMod(principal, schema::localPesquisaPadrao(), nullptr, false);
    menu.setDtMod(&dtMod);
    TFrmAcess acesso(principal, dtMod);
    menu.acompanhaEntrada(acesso);
    // Neither database is needed to show the sign-in: both are attached
    // once it is drawn, and without either the program does not go on.
    int semPesquisa = 0;
    QObject::connect(&acesso, &TFrmAcess::desenhada, &acesso, [&menu, &acesso, &dtMod, &semPesquisa] {
        if (!menu.abreBanco()) {
            acesso.reject();
            return;
        }
        if (dtMod.Dbprav.connected())
            return;
        QString motivo;
        try {
            ConfigIni::ler(ConfigIni::caminhoPadrao())
                .pesquisa.aplica(dtMod.Dbprav, QString::fromLatin1(TDtMod::kUsuarioPesquisa),
                                 QString::fromLatin1(TDtMod::kSenhaPesquisa));
            dtMod.Dbprav.open();
            return;
        } catch (const fw::DbError& e) {
            motivo = e.message();
        } catch (const fw::UserError& e) {
            motivo = e.message();
        }
        qCritical().noquote() << motivo;
        fw::Dialogs::error(&acesso, motivo);
        semPesquisa = 1;
        acesso.reject();
    });
    menu.setLogin([&acesso](TFrmMenu&) { fw::Dialogs::exec(&acesso); }, TFrmMenu::Conexao::PelaEntrada);
    menu.showMaximized();
    const int status = app.exec();
    // Whatever ran on after the request (a window's quit, a closing box) may
    // have ended the loop with a status of its own: the request's stands.
    if (fw::TerminationRequest::pending())
        return fw::TerminationRequest::exitStatus();
    if (semPesquisa != 0)
        return semPesquisa;
    return menu.statusSaida() != 0 ? menu.statusSaida() : status;
}
