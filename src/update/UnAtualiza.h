#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace Ui {
class TFrmAtualiza;
}

// Offered by the sign-in to an outdated client: shows this client's version,
// fetches the new installer into the working folder, asks the program to end
// and starts the installer, which then replaces the program. When the server
// publishes the installer's SHA-256 beside it (the same address plus
// ".sha256"), an installer that does not match is never saved nor started.
class TFrmAtualiza : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kArquivo = "Upbrivanto.exe";

    explicit TFrmAtualiza(int versaoSistema, QWidget* parent = nullptr);
    ~TFrmAtualiza() override;

    // The installer was downloaded and started.
    bool Atualizou = false;

    // Where the installer is fetched from (the address built into the client unless told otherwise).
    void setEndereco(const QString& endereco) { endereco_ = endereco; }
    QString endereco() const { return endereco_; }

    // Asks the program to end once control returns to the event loop.
    void setEncerraAplicacao(std::function<void()> encerra) { encerraAplicacao_ = std::move(encerra); }
    // Starts the saved installer as a process of its own, without waiting for it.
    void setIniciaInstalador(std::function<void(const QString& caminho)> inicia) { iniciaInstalador_ = std::move(inicia); }

    Ui::TFrmAtualiza* ui() const { return ui_.get(); }

    void BitBtn1Click();
    void BbCancelaClick();

private:
    // Empty when the installer sits whole at caminho and, when the server
    // publishes its SHA-256, matches it; otherwise the text to show.
    QString BaixaArquivo(const QString& caminho);
    QString falhaDeConexao() const;
    void mostraStatus(const QString& texto);

    std::unique_ptr<Ui::TFrmAtualiza> ui_;
    QString endereco_;
    std::function<void()> encerraAplicacao_;
    std::function<void(const QString&)> iniciaInstalador_;
};
