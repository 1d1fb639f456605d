#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace Ui {
class TFrmAtualiza;
}

// Offered by the sign-in to an outdated client: shows this client's version,
// fetches the new version, asks the program to end and hands the file over.
// What is fetched is used only when the institution signed it: the server
// publishes beside it a detached Ed25519 signature (the same address plus
// ".sig"), checked against the institution's public key; a file without it,
// or whose signature does not match, is neither kept nor started. Without a
// public key nothing is fetched: the administrator installs the update.
class TFrmAtualiza : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kArquivo = "Upbrivanto.exe";

    // What an update is where the program runs: on Windows, the installer,
    // saved in the working folder and started; on Linux, the program's
    // Debian package, saved in the user's download folder and handed to the
    // system's package installer, which asks for the administrator's password.
    enum class Forma { InstaladorWindows, PacoteDebian };

    explicit TFrmAtualiza(int versaoSistema, QWidget* parent = nullptr);
    ~TFrmAtualiza() override;

    // The file was downloaded, its signature checked, and it was started.
    bool Atualizou = false;

    // Where the file is fetched from (the address built into the client unless told otherwise).
    void setEndereco(const QString& endereco) { endereco_ = endereco; }
    QString endereco() const { return endereco_; }

    // The institution's public key in PEM (from the machine's settings folder or
    // built in, unless told otherwise); empty: updates come from the administrator.
    void setChavePublica(const QByteArray& pem);
    QByteArray chavePublica() const { return chavePublica_; }

    void setForma(Forma forma) { forma_ = forma; }
    Forma forma() const { return forma_; }
    // Where a Debian package is saved (the user's download folder unless told otherwise).
    void setPastaPacote(const QString& pasta) { pastaPacote_ = pasta; }
    QString pastaPacote() const { return pastaPacote_; }

    // Asks the program to end once control returns to the event loop.
    void setEncerraAplicacao(std::function<void()> encerra) { encerraAplicacao_ = std::move(encerra); }
    // Starts the saved file as a process of its own, without waiting for it
    // (the system's default action on it: the installer runs, the package
    // opens in the system's package installer).
    void setIniciaInstalador(std::function<void(const QString& caminho)> inicia) { iniciaInstalador_ = std::move(inicia); }

    Ui::TFrmAtualiza* ui() const { return ui_.get(); }

    void BitBtn1Click();
    void BbCancelaClick();

private:
    // The file's name and where it is saved.
    QString nomeDoArquivo() const;
    QString destino() const;
    // Empty when the file sits whole at caminho and its signature is the
    // institution's; otherwise the text to show.
    QString BaixaArquivo(const QString& caminho);
    QString falhaDeConexao() const;
    void mostraStatus(const QString& texto);

    std::unique_ptr<Ui::TFrmAtualiza> ui_;
    QString endereco_;
    QString erroChave_; // why the machine's key could not be read (set while chavePublica_ is)
    QByteArray chavePublica_;
    Forma forma_;
    QString pastaPacote_;
    std::function<void()> encerraAplicacao_;
    std::function<void(const QString&)> iniciaInstalador_;
};
