#include "client/framework/uControlModelo.h"

#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"

#include <QVariant>

namespace trandor::client {

TControlModelo::TControlModelo(QWidget* AOwner, platform::dataset::Dataset* ds) : FDataset(ds), Owner(AOwner) {}

TControlModelo::~TControlModelo() = default;

void TControlModelo::Inicializa()
{
    SetCustomName();
    CriaObjetos();
    SetFieldNames();
    SetCaption();
    Configura();
    SetControles();
    ConfiguraControles();
    if (!Validador) Validador = std::make_unique<TCustomValidador>();
    MarcaEditores();
}

void TControlModelo::MarcaEditores() const
{
    for (auto* c : aControlBase) {
        QWidget* w = c->Control();
        if (!w || c->FieldName().empty()) continue;
        w->setProperty(kCampoDoRegistro, QString::fromStdString(c->FieldName()));
        w->setProperty(kRegistroDoCampo, QVariant::fromValue(reinterpret_cast<quintptr>(c->DataSet())));
    }
}

TControlBase* TControlModelo::Campo(std::string campo, QString caption, QWidget* controle, TTipoDado tipo)
{
    auto b = std::make_unique<TControlBase>(FDataset);
    b->FFieldName = std::move(campo);
    b->FCaption = std::move(caption);
    b->pTipoDado = tipo;
    if (controle) b->SetControl(controle);
    return Guarda(std::move(b));
}

void TControlModelo::CriaObjetos() { Id = Campo(); }

void TControlModelo::SetCaption()
{
    if (Id) Id->FCaption = "ID";
}

bool TControlModelo::ValidarFocando()
{
    if (!Validador) Validador = std::make_unique<TCustomValidador>();
    Validador->bFocarCtrl = true;
    bool r = false;
    try {
        r = Validar();
    } catch (...) {
        Validador->bFocarCtrl = false;
        throw;
    }
    Validador->bFocarCtrl = false;
    return r;
}

void TControlModelo::CarregarDados()
{
    for (auto* c : aControlBase) c->WriteInControl();
}

bool TControlModelo::GravarDados()
{
    try {
        if (!ValidarFocando()) return false;
        if (!PreparaGravacao()) return false;
        // A field that cannot take its value stops the save, named to the user:
        // the row is never sent with the field's old value.
        for (auto* c : aControlBase) {
            try {
                c->WriteInField();
            } catch (...) {
                const QString nome = c->FCaption.isEmpty() ? QString::fromStdString(c->FieldName()) : c->FCaption;
                TrataErro("Não foi possível gravar o campo " + nome.toStdString() + ".", std::current_exception());
                if (auto* w = c->Control(); w && w->isEnabled()) w->setFocus();
                return false;
            }
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool TControlModelo::ValidarDados()
{
    try {
        return ValidarFocando();
    } catch (...) {
        return false;
    }
}

void TControlModelo::HabilitaControles(bool on)
{
    for (auto* c : aControlBase) on ? c->EnableControl() : c->DisableControl();
}

} // namespace trandor::client
