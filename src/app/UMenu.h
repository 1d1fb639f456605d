#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

namespace Ui {
class TFrmMenu;
}
class TDtMdPrincipal;
class TFrmAcess;
class TDtMod;
class TFrmCalend;
class QLabel;

// The main window: its menu is the only way into the system's functions.
// Its first activation reads Config.ini, opens the main database and runs
// the sign-in; closing it ends the program.
class TFrmMenu : public QMainWindow {
    Q_OBJECT
public:
    TFrmMenu(TDtMdPrincipal& principal, QWidget* parent = nullptr);
    ~TFrmMenu() override;

    // The secondary module is created after this window; it is handed over then.
    void setDtMod(TDtMod* dtMod) { dtMod_ = dtMod; }
    // The one calendar of the run: the one handed over, otherwise one made
    // the first time a window asks for it (not before the sign-in shows).
    void setCalendario(TFrmCalend* calendario) { calendario_ = calendario; }
    TFrmCalend& calendario();

    // Where Config.ini is read from (ConfigIni::caminhoPadrao() unless told otherwise).
    void setCaminhoConfig(const QString& caminho) { caminhoConfig_ = caminho; }

    // When the first activation reaches the main database: before it runs
    // the sign-in, or left to the sign-in, which calls abreBanco once its
    // window is drawn (the program's own start-up: the person sees the
    // window at once, not after the engine has attached the database).
    enum class Conexao { AntesDaEntrada, PelaEntrada };
    // The sign-in run by MostraLogin: it sets LoginOk and fills the labels.
    void setLogin(std::function<void(TFrmMenu&)> login, Conexao conexao = Conexao::AntesDaEntrada) {
        login_ = std::move(login);
        conexao_ = conexao;
    }
    // Attaches the main database where Config.ini says, or the built-in
    // place. When it fails: the error box, status 1, and the window closes.
    bool abreBanco();

    // A user may open a project kind at level 1 or less, or when it is the user's module.
    static bool PodeAbrirTipo(int nivel, int modulo, int tipo);

    Ui::TFrmMenu* ui() const { return ui_.get(); }
    // Shows in the labels and the caption who signs in through this window.
    void acompanhaEntrada(TFrmAcess& acesso);
    // The labels the sign-in fills: who, which sector, the server's date.
    QLabel* lbUsuario() const;
    QLabel* lbSetor() const;
    QLabel* lbData() const;
    bool terminando() const { return terminando_; }
    // What the program ends with: 1 when the main database would not open.
    int statusSaida() const { return statusSaida_; }

    void FormActivate();
    void MostraLogin();

    // Menu handlers.
    void cadensinoClick();
    void cadpesquisaClick();
    void cadextensaoClick();
    void PsGraduao1Click();
    void consultaClick();
    void Importarprojetosdooutrosistema1Click();
    void Projetos1Click();
    void Sair2Click();
    void AlterarSenha1Click();
    // Ends the user's session and asks for a sign-in again; with no one
    // signing in, the program ends as at start-up.
    void EncerrarLogin1Click();
    void Sobre1Click();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void abreCadastro(int tipo);
    void conectaMenu();

    std::unique_ptr<Ui::TFrmMenu> ui_;
    TDtMdPrincipal& principal_;
    TDtMod* dtMod_ = nullptr;
    TFrmCalend* calendario_ = nullptr;
    std::unique_ptr<TFrmCalend> calendarioProprio_;
    QString caminhoConfig_;
    std::function<void(TFrmMenu&)> login_;
    Conexao conexao_ = Conexao::AntesDaEntrada;
    bool ativando_ = false;
    bool terminando_ = false;
    int statusSaida_ = 0;
};
