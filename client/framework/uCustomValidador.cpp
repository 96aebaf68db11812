#include "client/framework/uCustomValidador.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uValidacoesGerais.h"
#include "client/shell/uTrataErros.h"

#include <QTabWidget>

namespace trandor::client {

namespace {
std::function<int(int)>& apuraKm()
{
    static std::function<int(int)> f;
    return f;
}
QString apara(const std::string& s) { return QString::fromStdString(s).trimmed(); }
} // namespace

void TCustomValidador::SetApuraKm(std::function<int(int)> f) { apuraKm() = std::move(f); }

std::string MsgInferiorA(const std::string& S) { return "Inferior a " + S + "."; }
std::string MsgSuperiorA(const std::string& S) { return "Superior a " + S + "."; }

void TCustomValidador::GerarLog(TControlBase* Base, const std::string& TxtMsg)
{
    std::string texto = (Base ? Base->Caption().toStdString() : std::string()) + " " + TxtMsg + ".";
    if (GerarLogExterno) GerarLogExterno(texto);
    else MensagemErro(texto);
    if (!bFocarCtrl || !Base) return;
    try {
        bool podeFocar = Base->ControlOk() && Base->Control()->isEnabled();
        if (CtrlRaizG) {
            if (!CtrlRaizG->isVisible()) CtrlRaizG->show();
        } else if (CtrlRaizP) {
            if (WizControlP) WizControlP->setCurrentWidget(CtrlRaizP);
        } else if (CtrlRaiz) {
            if (!CtrlRaiz->isVisible()) CtrlRaiz->show();
        }
        if (podeFocar) Base->SetFocusInCtrl();
    } catch (...) {
        TrataErro("Não foi possível posicionar o cursor no campo", std::current_exception());
    }
}

void TCustomValidador::GerarMsg(const std::string& TxtMsg)
{
    MensagemErro(TxtMsg);
    if (CtrlRaizG) CtrlRaizG->show();
    else if (CtrlRaizP && WizControlP) WizControlP->setCurrentWidget(CtrlRaizP);
    else if (CtrlRaiz) CtrlRaiz->show();
}

bool TCustomValidador::ValidaTextoEssencial(TControlBase* Txt)
{
    if (!Txt) return false;
    std::string t = Txt->CtrlValueToStr();
    if (t.empty()) {
        GerarLog(Txt, "Está vazio");
        return false;
    }
    if (apara(t).isEmpty()) {
        GerarLog(Txt, "Contém somente espaços");
        return false;
    }
    return true;
}

bool TCustomValidador::ValidaId(TControlBase* Id)
{
    if (!Id) return false;
    int v = Id->CtrlValueToInt();
    if (v <= 0) {
        GerarLog(Id, "não informado");
        return false;
    }
    if (!DmItemsCombo().Localiza(v)) {
        GerarLog(Id, "Não encontrado no banco de dados");
        return false;
    }
    return true;
}

bool TCustomValidador::ValidaIdMunicipio(TControlBase* Id)
{
    if (!Id) return false;
    if (Id->CtrlValueToInt() <= 0) {
        GerarLog(Id, "não informado");
        return false;
    }
    return true;
}

bool TCustomValidador::ValidaEditCombo(TControlBase* Id)
{
    if (!Id) return false;
    if (Id->CtrlValueToInt() == 0) {
        GerarLog(Id, "não informado");
        return false;
    }
    return true;
}

bool TCustomValidador::ValidaComboBox(TControlBase* Txt)
{
    if (!Txt) return false;
    if (Txt->CtrlValueToInt() <= 0) {
        GerarLog(Txt, "não informado");
        return false;
    }
    return true;
}

bool TCustomValidador::ValidaCheckBox(TControlBase* Txt)
{
    if (!Txt) return false;
    Valor v = Txt->GetCtrlValue();
    if (Txt->CtrlMode() == cmCheckB_Boolean) return ValorParaTexto(v) == "S";
    if (Txt->CtrlMode() == cmCheckB_Padrao1) {
        auto* b = std::get_if<bool>(&v);
        return b && *b;
    }
    return false;
}

namespace {
int tamanho(TControlBase* c, bool espacos)
{
    QString t = QString::fromStdString(c->CtrlValueToStr());
    return espacos ? t.size() : t.trimmed().size();
}
} // namespace

bool TCustomValidador::ValidaLengthMin(TControlBase* Texto, int TamMin, bool ConsideraEspacos)
{
    if (!Texto) return false;
    if (tamanho(Texto, ConsideraEspacos) >= TamMin) return true;
    GerarLog(Texto, "O tamanho mínimo é de " + std::to_string(TamMin) + " caracteres");
    return false;
}

bool TCustomValidador::ValidaLengthMax(TControlBase* Texto, int TamMax, bool ConsideraEspacos)
{
    if (!Texto) return false;
    if (tamanho(Texto, ConsideraEspacos) <= TamMax) return true;
    GerarLog(Texto, "O tamanho máximo é de " + std::to_string(TamMax) + " caracteres");
    return false;
}

bool TCustomValidador::ValidaLength(TControlBase* Texto, int Tam, bool ConsideraEspacos)
{
    if (!Texto) return false;
    if (tamanho(Texto, ConsideraEspacos) == Tam) return true;
    GerarLog(Texto, "O tamanho esperado é de " + std::to_string(Tam) + " caracteres");
    return false;
}

bool TCustomValidador::ValidaValorPositivo(TControlBase* Valor)
{
    if (!Valor) return false;
    bool ok;
    switch (Valor->CtrlMode()) {
    case cmEd_Currency1: ok = Valor->CtrlValueToCur() > 0; break;
    case cmEd_Time1: ok = Valor->CtrlValueToTime() > 0; break;
    case cmEd_Date1: ok = Valor->CtrlValueToDate() > 0; break;
    default: ok = Valor->CtrlValueToInt() > 0;
    }
    if (!ok && bGerarLog) GerarLog(Valor, "inválido ou não informado");
    return ok;
}

bool TCustomValidador::ValidaValorPositivo(TControlBase* Valor, bool _GerarLog)
{
    bGerarLog = _GerarLog;
    bool r = ValidaValorPositivo(Valor);
    bGerarLog = true;
    return r;
}

namespace {
// Money compared in cents, so 0.1 + 0.2 equals 0.3.
int64_t centavos(double v) { return static_cast<int64_t>(std::llround(v * 100.0)); }
} // namespace

bool TCustomValidador::ValidaValorMin(TControlBase* _Valor, double _ValMin, const std::string& _sNomeclatura,
                                      bool _PermiteIgual, const std::string& _Artigo)
{
    if (!_Valor) return false;
    const int64_t v = centavos(_Valor->CtrlValueToCur()), m = centavos(_ValMin);
    if (v > m || (_PermiteIgual && v == m)) return true;
    const std::string limite = _Artigo.empty() ? _sNomeclatura : _Artigo + " " + _sNomeclatura;
    GerarLog(_Valor, (_PermiteIgual ? "Não pode ser menor que " : "Deve ser maior que ") + limite);
    return false;
}

bool TCustomValidador::ValidaValorMin(TControlBase* _Valor, TControlBase* _ValMin, bool _PermiteIgual)
{
    if (!_Valor || !_ValMin) return false;
    return ValidaValorMin(_Valor, _ValMin->CtrlValueToCur(), _ValMin->FCaption.toStdString(), _PermiteIgual);
}

bool TCustomValidador::ValidaValorMax(TControlBase* _Valor, double _ValMax, const std::string& _sNomeclatura,
                                      bool _PermiteIgual)
{
    if (!_Valor) return false;
    const int64_t v = centavos(_Valor->CtrlValueToCur()), m = centavos(_ValMax);
    if (v < m || (_PermiteIgual && v == m)) return true;
    GerarLog(_Valor, (_PermiteIgual ? "Não pode ser maior que " : "Deve ser menor que ") + _sNomeclatura);
    return false;
}

bool TCustomValidador::ValidaValorMax(TControlBase* _Valor, TControlBase* _ValMax, bool _PermiteIgual)
{
    if (!_Valor || !_ValMax) return false;
    return ValidaValorMax(_Valor, _ValMax->CtrlValueToCur(), _ValMax->FCaption.toStdString(), _PermiteIgual);
}

bool TCustomValidador::ValidaValorLan(TControlBase* ValBruto, TControlBase* ValDesconto, TControlBase* ValAcrescimo,
                                      TControlBase* ValLiquido, TControlBase* ValBaixado, TControlBase* ValRestante)
{
    for (auto* c : {ValBruto, ValDesconto, ValAcrescimo, ValLiquido, ValBaixado, ValRestante})
        if (c && !ValidaValorMin(c, 0.0, "zero", true)) return false;
    for (auto* c : {ValBaixado, ValRestante})
        if (c && ValLiquido && !ValidaValorMax(c, ValLiquido, true)) return false;
    return true;
}

bool TCustomValidador::ValidaTipoPessoa(TControlBase* TipoPessoa)
{
    if (!TipoPessoa) return false;
    std::string t = TipoPessoa->CtrlValueToStr();
    if (t == "F" || t == "J") return true;
    GerarLog(TipoPessoa, "não informado");
    return false;
}

bool TCustomValidador::ValidaCpfCnpj(TControlBaseTipoPessoa* TipoPessoa)
{
    if (!ValidaTipoPessoa(TipoPessoa)) return false;
    std::string t = TipoPessoa->CtrlValueToStr();
    if (t == "J") return ValidaCnpj(TipoPessoa->CNPJ());
    return ValidaCpf(TipoPessoa->CPF());
}

bool TCustomValidador::ValidaCpf(TControlBase* CPF)
{
    if (!ValidaTextoEssencial(CPF)) return false;
    if (ValidaCPF(CPF->CtrlValueToStr(), false)) return true;
    GerarLog(CPF, "inválido ou não informado");
    return false;
}

bool TCustomValidador::ValidaCnpj(TControlBase* CNPJ, const std::string&)
{
    if (!ValidaTextoEssencial(CNPJ)) return false;
    if (ValidaCNPJ(CNPJ->CtrlValueToStr(), false)) return true;
    GerarLog(CNPJ, "inválido ou não informado");
    return false;
}

bool TCustomValidador::ValidaEndereco(TControlBase* Logradouro, TControlBase* Numero, TControlBase* Bairro,
                                      TControlBase*, TControlBase* Paises, TControlBase*, TControlBase* Municipio, bool)
{
    return ValidaRua(Logradouro) && ValidaNumero(Numero) && ValidaBairro(Bairro) && ValidaEditCombo(Paises) &&
           ValidaEditCombo(Municipio);
}

bool TCustomValidador::ValidaCep(TControlBase* cep)
{
    return ValidaTextoEssencial(cep) && ValidaLengthMin(cep, 8, true);
}

bool TCustomValidador::ValidaRenavam(TControlBase* Renavam)
{
    if (!Renavam) return false;
    // The current 11 digits; a number of the old 9-digit form is the same
    // number with two leading zeros. The check digit is the first ten digits
    // weighted 3, 2, 9, 8, 7, 6, 5, 4, 3, 2, times 10, mod 11 (10 counts as 0).
    std::string t = Renavam->CtrlValueToStr();
    bool ok = (t.size() == 9 || t.size() == 11) &&
              std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (ok) {
        if (t.size() == 9) t = "00" + t;
        static constexpr int pesos[10] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        int s = 0;
        for (int i = 0; i < 10; ++i) s += (t[static_cast<size_t>(i)] - '0') * pesos[i];
        const int dv = (s * 10) % 11 % 10;
        ok = dv == t[10] - '0';
    }
    if (!ok) GerarLog(Renavam, "inválido ou não informado");
    return ok;
}

bool TCustomValidador::ValidaPlaca(TControlBase* Placa)
{
    if (!Placa) return false;
    if (QString::fromStdString(Placa->CtrlValueToStr()).trimmed().toUpper().size() == 7) return true;
    GerarLog(Placa, "Campo incompleto");
    return false;
}

bool TCustomValidador::ValidaDataPorIntervalo(TControlBase* DataIni, TControlBase* DataFin)
{
    if (!ValidaValorPositivo(DataIni) || !ValidaValorPositivo(DataFin)) return false;
    if (DataIni->CtrlValueToDate() <= DataFin->CtrlValueToDate()) return true;
    GerarLog(DataFin, "Não pode ser menor que " + DataIni->Caption().toStdString());
    return false;
}

bool TCustomValidador::ValidaDataPorPeriodo(TControlBase*, TControlBase* Data, double DataMin, double DataMax,
                                            const std::string& sNomeDataMin, const std::string& sNomeDataMax)
{
    if (!Data) return false;
    double d = Data->CtrlValueToDate();
    if (d < 0) {
        GerarLog(Data, "inválido ou não informado");
        return false;
    }
    bool ok = true;
    if (DataMin > 0 && d < DataMin) {
        GerarLog(Data, MsgInferiorA(sNomeDataMin));
        ok = false;
    }
    if (DataMax > 0 && d > DataMax) {
        GerarLog(Data, MsgSuperiorA(sNomeDataMax));
        ok = false;
    }
    return ok;
}

bool TCustomValidador::previsao(TControlBase* Tipo, TControlBase* Ini, TControlBase* Fin, bool hora)
{
    if (!ValidaId(Tipo)) return false;
    std::string codigo;
    if (DmItemsCombo().Localiza(Tipo->CtrlValueToInt()))
        codigo = DmItemsCombo().FDMemTableItemsCombo->fieldByName("CTE_LEGENDA").asString();
    auto positivo = [&](TControlBase* c) { return hora ? c->CtrlValueToTime() > 0 : c->CtrlValueToDate() > 0; };
    const char* textos[2][4] = {
        {"Quando a Data de Previsão da Entrega é informada como \"Não definida\" nenhuma data será considerada",
         "Quando a Data de Previsão da Entrega é informada como \"Na Data\" apenas a data inicial será considerada",
         "Quando a Data de Previsão da Entrega é informada como \"Até a Data\" apenas a data final será considerada",
         "Quando a Data de Previsão da Entrega é informada como \"A Partir da Data\" apenas a data inicial será "
         "considerada"},
        {"Quando a Hora de Previsão da Entrega é informada como \"Não definida\" nenhuma Hora será considerada",
         "Quando a Hora de Previsão da Entrega é informada como \"Na Hora\" apenas a Hora inicial será considerada",
         "Quando a Hora de Previsão da Entrega é informada como \"Até a Hora\" apenas a Hora final será considerada",
         "Quando a Hora de Previsão da Entrega é informada como \"A Partir da Hora\" apenas a Hora inicial será "
         "considerada"}};
    const auto& tx = textos[hora ? 1 : 0];
    if (codigo == "0") {
        if (positivo(Ini) || positivo(Fin)) {
            GerarLog(Tipo, tx[0]);
            return false;
        }
        return true;
    }
    if (codigo == "1" || codigo == "3") {
        if (!ValidaValorPositivo(Ini)) return false;
        if (positivo(Fin)) {
            GerarLog(Tipo, tx[codigo == "1" ? 1 : 3]);
            return false;
        }
        return true;
    }
    if (codigo == "2") {
        if (!ValidaValorPositivo(Fin)) return false;
        if (positivo(Ini)) {
            GerarLog(Tipo, tx[2]);
            return false;
        }
        return true;
    }
    if (codigo == "4") return ValidaValorPositivo(Ini) && ValidaValorPositivo(Fin);
    GerarLog(Tipo, "não informado");
    return false;
}

bool TCustomValidador::ValidaDataPrevEntrega(TControlBase* TipoData, TControlBase* DataPrevIni,
                                             TControlBase* DataPrevFin)
{
    return previsao(TipoData, DataPrevIni, DataPrevFin, false);
}

bool TCustomValidador::ValidaHoraPrevEntrega(TControlBase* TipoHora, TControlBase* HoraPrevIni,
                                             TControlBase* HoraPrevFin)
{
    return previsao(TipoHora, HoraPrevIni, HoraPrevFin, true);
}

bool TCustomValidador::ValidaCargaLotacao(TControlBase* Cep, TControlBase* Latitude, TControlBase* Longitude)
{
    if (!Cep) return false;
    if (apara(Cep->CtrlValueToStr()).isEmpty() &&
        ((Latitude && Latitude->CtrlValueToInt() <= 0) || (Longitude && Longitude->CtrlValueToInt() <= 0))) {
        GerarLog(Cep, "Indicador de Carga Lotação é obrigatório para este modal");
        return false;
    }
    return true;
}

bool TCustomValidador::ValidaKMApurada(TControlBase* KmVerif, TControlBase* VeicAssocID)
{
    if (!KmVerif) return false;
    int ultimo = 0;
    try {
        if (apuraKm() && VeicAssocID) ultimo = apuraKm()(VeicAssocID->CtrlValueToInt());
    } catch (...) {
        ultimo = 0;
    }
    if (KmVerif->CtrlValueToInt() >= ultimo) return true;
    GerarLog(KmVerif, "A quilometragem informada é inferior a lançada anteriormente.");
    return false;
}

bool TCustomValidador::ValidaImagem(TControlBase* Imagem)
{
    if (Imagem && Imagem->ImagemInformada()) return true;
    GerarLog(Imagem, "Está vazio");
    return false;
}

bool TCustomValidador::ValidaChaveAcesso(TControlBase* ChaveAcesso)
{
    return ValidaTextoEssencial(ChaveAcesso) && ValidaLengthMin(ChaveAcesso, 44, true);
}

} // namespace trandor::client
