#include "client/registers/uControlCadastro.h"

#include "client/framework/uDmItemsCombo.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForEditCadastro.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"

#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"

#include <QCheckBox>
#include <QComboBox>

namespace trandor::client {

TControlCadastro::TControlCadastro(TfForEditCadastro* form, platform::dataset::Dataset* ds)
    : TControlModelo(form, ds), form_(form)
{
}

const TDeclEdicao& TControlCadastro::Decl() const { return form_->Decl; }

TControlBase* TControlCadastro::B(const std::string& nome) const
{
    auto it = b_.find(nome);
    return it == b_.end() ? nullptr : it->second;
}

void TControlCadastro::SetCustomName() { CustomName = Decl().CustomName; }

void TControlCadastro::CriaObjetos()
{
    TControlModelo::CriaObjetos();
    Id->FFieldName = Decl().Chave;
    for (const auto& c : Decl().Campos) {
        QWidget* w = form_->Editor(c.controle);
        if (c.modo == cmCb_TipoPessoa) {
            // the person type carries the CNPJ and CPF bindings with it
            auto p = std::make_unique<TControlBaseTipoPessoa>(FDataset, aControlBase);
            p->FFieldName = c.nome;
            p->FCaption = c.caption;
            p->SetControl(w);
            for (auto [filho, nome] : {std::pair{p->CNPJ(), "CNPJ"}, std::pair{p->CPF(), "CPF"}}) {
                filho->FFieldName = nome;
                filho->FCaption = nome;
                filho->SetControl(form_->Editor("edCNPJ"));
            }
            TipoPessoa = Guarda(std::move(p));
            b_[c.nome] = TipoPessoa;
            b_["CNPJ"] = TipoPessoa->CNPJ();
            b_["CPF"] = TipoPessoa->CPF();
            continue;
        }
        b_[c.nome] = Campo(c.nome, c.caption, w, c.tipo);
    }
}

void TControlCadastro::ConfiguraControles()
{
    for (const auto& c : Decl().Campos)
        if (c.modo >= 0 && c.modo != cmCb_TipoPessoa)
            if (auto* b = B(c.nome)) {
                b->SetCtrlMode(static_cast<TControlMode>(c.modo));
                if (c.modo == cmExibicaoValorField) b->FFieldRetorno = c.categoria;   // the column shown
            }
}

bool TControlCadastro::GravarDados()
{
    if (!TControlModelo::GravarDados()) return false;
    // display bindings: the text the user saw beside the key, so the lists show names without a reload
    for (const auto& c : Decl().Campos) {
        if (c.modo != cmExibicao && c.modo != cmExibicaoValorField) continue;
        auto* b = B(c.nome);
        if (!b || !b->Control() || !FDataset->findField(c.nome)) continue;
        QString texto;
        QWidget* w = b->Control();
        if (auto* cb = qobject_cast<QComboBox*>(w)) texto = cb->currentText();
        else if (auto* fc = qobject_cast<TfFrComboDataset*>(w)) texto = QString::fromStdString(fc->GetValor_Texto());
        else if (auto* fe = qobject_cast<TfFrEditCombo*>(w))
            texto = QString::fromStdString(c.modo == cmExibicaoValorField && fe->GetValorToInteger() > 0
                                               ? fe->ValorField(b->FFieldRetorno)
                                               : fe->GetValor_Texto());
        FDataset->fieldByName(c.nome).setString(texto.toStdString());
    }
    if (!Decl().AposGravarDados) return true;
    try {
        return Decl().AposGravarDados(*this);
    } catch (...) {
        return false;
    }
}

bool TControlCadastro::Validar()
{
    for (const auto& r : Decl().Regras) {
        if (!r.seMarcado.empty()) {
            auto* b = B(r.seMarcado);
            auto* cb = b ? qobject_cast<QCheckBox*>(b->Control()) : nullptr;
            if (!cb || !cb->isChecked()) continue;
        }
        if (!regra(r)) return false;
    }
    return true;
}

bool TControlCadastro::jaCadastrado(const std::string& campo, bool soInclusao)
{
    auto* b = B(campo);
    if (campo == "DOCUMENTO" && TipoPessoa)   // the document of the chosen person type
        b = TipoPessoa->CtrlValueToStr() == "J" ? TipoPessoa->CNPJ() : TipoPessoa->CPF();
    if (!b) return true;
    auto* dm = form_->Dm;
    if (!dm) return true;
    const auto& d = dm->Decl;
    const bool incluindo = dm->DB_Incluindo();
    if (soInclusao && !incluindo) return true;
    const std::string valor = b->CtrlValueToStr();
    const int emp = d.PorEmpresa ? EmpresaId : 0;
    bool existe = false;
    try {
        TProxyServidor p("TfServerMethods");
        nlohmann::json r;
        const std::string& tabela = d.Tabela;
        if (incluindo)
            r = p.Chama("VerificaRegistro", {tabela, b->FieldName(), valor, std::to_string(emp), d.TipoCadastro});
        else
            r = p.Chama("VerificaID", {tabela, d.Grade.Chave, std::to_string(dm->IdAtual()), b->FieldName(), valor,
                                       std::to_string(emp), d.TipoCadastro});
        existe = RespostaBooleana(r);
    } catch (...) {
        // A check that could not run says so: the value is not taken as free.
        Validador->GerarLog(b, "não pôde ser conferido no servidor");
        return false;
    }
    if (existe) Validador->GerarLog(b, "já cadastrado");
    return !existe;
}

bool TControlCadastro::regra(const TRegra& r)
{
    auto& v = *Validador;
    TControlBase* b = B(r.campo);
    switch (r.tipo) {
    case TTipoRegra::ValorPositivo: return v.ValidaValorPositivo(b);
    case TTipoRegra::Nome: return v.ValidaNome(b);
    case TTipoRegra::TextoEssencial: return v.ValidaTextoEssencial(b);
    case TTipoRegra::EditCombo: return v.ValidaEditCombo(b);
    case TTipoRegra::ItemCombo: return v.ValidaItemCombo(b);
    case TTipoRegra::Cpf: return v.ValidaCpf(b);
    case TTipoRegra::Cnpj: return v.ValidaCnpj(b);
    case TTipoRegra::CpfCnpj: return TipoPessoa ? v.ValidaCpfCnpj(TipoPessoa) : true;
    case TTipoRegra::Placa: return v.ValidaPlaca(b);
    case TTipoRegra::Renavam: return v.ValidaRenavam(b);
    case TTipoRegra::LengthMin:
        if (!b || QString::fromStdString(b->CtrlValueToStr()).trimmed().isEmpty()) return true;
        return v.ValidaLengthMin(b, r.n);
    case TTipoRegra::Unico: return jaCadastrado(r.campo, false);
    case TTipoRegra::UnicoNaInclusao: return jaCadastrado(r.campo, true);
    case TTipoRegra::EnderecoPrincipal:
        return ValidaEnderecoPrincipal(form_->Dm ? form_->Dm->Detalhe(r.campo) : nullptr, r.n == 1);
    case TTipoRegra::Funcao: return r.funcao ? r.funcao(*this) : true;
    }
    return true;
}

bool ValidaEnderecoPrincipal(platform::dataset::Dataset* t, bool obrigatorio)
{
    if (!t || !t->active() || t->isEmpty() || !t->findField("TIPO_ENDERECO_ID")) {
        if (!obrigatorio) return true;
        MensagemErro("Endereço  principal inválido ou não informado");
        return false;
    }
    const int principal = DmItemsCombo().LoadRotulo("Principal", "Tipo_Endereco");
    if (principal < 1) return true;
    const int atual = t->recNo();
    int n = 0;
    for (t->first(); !t->eof(); t->next())
        if (t->fieldByName("TIPO_ENDERECO_ID").asInteger() == principal && t->findField("STATUS") &&
            t->fieldByName("STATUS").asString() == "S")
            ++n;
    if (atual > 0) t->setRecNo(atual);
    if (n == 0) {
        MensagemErro("Endereço  principal inválido ou não informado");
        return false;
    }
    if (n > 1) {
        MensagemErro("Endereço  principal - Não é permitido\r informar mais que um endereço principal");
        return false;
    }
    return true;
}

} // namespace trandor::client
