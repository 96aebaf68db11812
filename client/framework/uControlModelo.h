// TControlModelo: the control set of one edit screen: one binding per edited
// field (the key binding Id first), loading and saving of the whole record,
// and the screen's validation rules through its validator.
//
// A register declares its set like this and makes it with Criar<>, which runs
// the declaration steps in order (C++ constructors cannot call them):
//
//     class TControlDepartamento : public TControlModelo {
//     public:
//         TControlDepartamento(TfForEditDepartamento* form, Dataset* ds) : TControlModelo(form, ds), form_(form) {}
//         TControlBase* ID_INTERNO = nullptr;
//         TControlBase* DESCRICAO = nullptr;
//     protected:
//         void SetCustomName() override { CustomName = "DEPARTAMENTO"; }
//         void CriaObjetos() override {
//             TControlModelo::CriaObjetos();
//             Id->FFieldName = "DEPARTAMENTO_ID";
//             ID_INTERNO = Campo("ID_INTERNO", "Número", form_->EdCodInterno);
//             DESCRICAO = Campo("DESCRICAO", "Departamento", form_->EdDescricao);
//         }
//         bool Validar() override {
//             return Validador->ValidaValorPositivo(ID_INTERNO) && Validador->ValidaNome(DESCRICAO);
//         }
//     };
#pragma once
#include "client/framework/uControlBase.h"
#include "client/framework/uCustomValidador.h"

#include <memory>

namespace trandor::client {

class TControlModelo {
public:
    TControlModelo(QWidget* AOwner, platform::dataset::Dataset* _DataSet);
    virtual ~TControlModelo();
    TControlModelo(const TControlModelo&) = delete;
    TControlModelo& operator=(const TControlModelo&) = delete;

    template <class T, class O, class... Mais>
    static std::unique_ptr<T> Criar(O* owner, platform::dataset::Dataset* ds, Mais&&... mais)
    {
        auto p = std::make_unique<T>(owner, ds, std::forward<Mais>(mais)...);
        p->Inicializa();
        return p;
    }

    TControlBase* Id = nullptr;
    platform::dataset::Dataset* FDataset = nullptr;
    std::unique_ptr<TCustomValidador> Validador;
    std::vector<TControlBase*> aControlBase;
    std::string CustomName;
    int IdTemp = -1;
    QWidget* Owner = nullptr;

    virtual void SetCustomName() { CustomName.clear(); }
    virtual void Configura() {}
    virtual void SetControles() {}
    virtual void ConfiguraControles() {}
    virtual bool PreparaGravacao() { return true; }
    bool ValidarFocando();
    virtual bool Validar() { return true; }
    virtual void CriaObjetos();
    virtual void SetFieldNames() {}
    virtual void SetCaption();
    virtual void CarregarDados();
    // Validates (focusing the first failure), prepares and writes every editor into its field.
    virtual bool GravarDados();
    bool ValidarDados();

    // Enables or disables every bound editor.
    void HabilitaControles(bool on);

    // The properties by which each bound editor names the field it writes
    // and the record (dataset) it belongs to, so the screen's editors can be
    // told apart by what they keep (a check of every screen's fields against
    // the database's columns walks them).
    static constexpr const char* kCampoDoRegistro = "CampoDoRegistro";
    static constexpr const char* kRegistroDoCampo = "RegistroDoCampo";
    // Marks every bound editor of the set with them (done once the set is made).
    void MarcaEditores() const;

protected:
    // A new binding of the set, optionally with its field, caption, data kind and editor.
    TControlBase* Campo(std::string campo = {}, QString caption = {}, QWidget* controle = nullptr,
                        TTipoDado tipo = tdNenhum);
    // Keeps a binding made by the descendant (e.g. TControlBaseTipoPessoa) alive with the set.
    template <class B>
    B* Guarda(std::unique_ptr<B> b)
    {
        B* p = b.get();
        AdicionaControlBase(aControlBase, p);
        donos_.push_back(std::move(b));
        return p;
    }

private:
    void Inicializa();
    std::vector<std::unique_ptr<TControlBase>> donos_;
};

} // namespace trandor::client
