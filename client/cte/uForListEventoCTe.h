// TfForListEventoCTe: what the lists of the CT-e's event records (the
// correction letters and the proofs of delivery) share: a table of records
// keyed by an id with a status letter, the column set built on the first
// show, the record's editor opened read-only for letters the list names,
// the delete of the current record after a question, and the list read
// again after every action.
#pragma once
#include "client/framework/uForEditPadrao.h"
#include "client/framework/uForListPadrao.h"

#include <functional>
#include <memory>
#include <string>

namespace trandor::client {

class TDBGridModelo;

class TfForListEventoCTe : public TfForListPadrao {
    Q_OBJECT
public:
    // `tabela`: the records; `chave`: their key field; `titulo`: what follows "Listagem de ".
    TfForListEventoCTe(platform::dataset::Dataset* tabela, std::string chave, std::string titulo,
                       QWidget* parent = nullptr);
    ~TfForListEventoCTe() override;

    void On_Create() override;
    void Show() override;
    void On_Close() override;
    void On_Destroy() override;
    void Incluir() override { AbreEdicao(0); }
    void Editar() override { AbreEdicao(IdAtual()); }
    void Deletar() override;
    void AbreEdicao(int id);

    bool TemLinhas() const;
    std::string LetraAtual() const;
    int IdAtual() const;

protected:
    virtual void Consulta() = 0;
    virtual void Limpa() = 0;
    virtual bool Exclui(int id) = 0;
    virtual std::unique_ptr<TDBGridModelo> CriaGrade() = 0;
    virtual TfForEditPadrao* NovaEdicao() = 0;
    // A stored record with this letter opens for editing.
    virtual bool Editavel(const std::string& letra) const = 0;
    // An item of the group that runs `op` with the current record's id, then reads the list again.
    TNavBarItem* ItemDoRegistro(TNavBarGroup* grupo, const char* nome, const char* caption,
                                std::function<void(int)> op);

private:
    platform::dataset::Dataset* tabela_;
    std::string chave_, titulo_;
    std::unique_ptr<TDBGridModelo> grade_;
};

} // namespace trandor::client
