// TfForListAverbacao: the list of the company's endorsement records
// ("Listagem de Averbação de Documentos Eletrônicos"): include, edit (or
// view an endorsed record), delete and send ("Emitir") the records that are
// not endorsed yet; endorsed rows ("A") in lime green. TDBGridAverbacao is
// its column set. The list also serves as a picker of endorsements.
#pragma once
#include <memory>
#include <string>

#include "client/framework/uDBGridModelo.h"
#include "client/framework/uForListPadrao.h"

namespace trandor::client {

class TfDmAverbacao;

class TDBGridAverbacao : public TDBGridModelo {
public:
    using TDBGridModelo::TDBGridModelo;
    std::optional<std::pair<QColor, QColor>> ColunaGetContentStyle(int linhaDataset) override;

protected:
    void SetCustomName() override { CustomName = "AVERBACAO"; }
    void ConfiguraGrid() override
    {
        TDBGridModelo::ConfiguraGrid();
        ListMaster = true;
    }
    void CriaObjetos() override;
};

// Background of an endorsement row by its status letter: "A" lime green,
// "C" red, "D" blue, "S" grey, none otherwise.
std::optional<QColor> CorAverbacao(const std::string& letra);

class TfForListAverbacao : public TfForListPadrao {
    Q_OBJECT
public:
    explicit TfForListAverbacao(TfDmAverbacao* dm = nullptr, QWidget* parent = nullptr);
    ~TfForListAverbacao() override;

    TNavBarGroup* nbgAverbacao = nullptr;
    TNavBarItem* nbiEmitir = nullptr;

    void On_Create() override;
    void Show() override;
    void On_Close() override;
    void On_Destroy() override;
    void Incluir() override;
    void Editar() override;
    void Deletar() override;
    void nbiEmitirClick();
    void ApplicationEventsIdle() override;
    void AbreEdicao(int id);

    // The focused row's key and status letter (0 and "" without rows).
    int IdAtual() const;
    std::string LetraAtual() const;

private:
    TfDmAverbacao* dm_;
    std::unique_ptr<TDBGridAverbacao> grid_;
};

extern TfForListAverbacao* fForListAverbacao;

// Makes the list known to the main window ("ActListAverbacao") and the data
// module to the start-up.
void RegistraListaAverbacao();

} // namespace trandor::client
