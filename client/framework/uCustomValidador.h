// TCustomValidador: the validation rules of the edit screens. Each rule takes
// bindings and answers whether they pass; a failure reports "<caption> <rule
// text>." in an error box (or to GerarLogExterno) and, while the control set
// validates with focusing, brings the failing editor's container into view
// and puts the focus on it.
#pragma once
#include "client/framework/uControlBase.h"

#include <QPointer>
#include <functional>

class QTabWidget;

namespace trandor::client {

class TCustomValidador {
public:
    TCustomValidador() = default;
    virtual ~TCustomValidador() = default;

    // Containers made visible before focusing (first set wins: group, page, item).
    QPointer<QWidget> CtrlRaizG;
    QPointer<QWidget> CtrlRaizP;
    QPointer<QTabWidget> WizControlP;
    QPointer<QWidget> CtrlRaiz;
    std::function<void(const std::string& MsgLog)> GerarLogExterno;
    bool bGerarLog = true;
    bool bFocarCtrl = false;

    void GerarLog(TControlBase* Base, const std::string& TxtMsg);
    void GerarMsg(const std::string& TxtMsg);
    void ExibirLog() {}

    bool ValidaTextoEssencial(TControlBase* Txt);
    bool ValidaId(TControlBase* Id);
    bool ValidaIdMunicipio(TControlBase* Id);
    bool ValidaEditCombo(TControlBase* Id);
    bool ValidaComboBox(TControlBase* Txt);
    bool ValidaCheckBox(TControlBase* Txt);
    bool ValidaItemCombo(TControlBase* Id) { return ValidaId(Id); }
    bool ValidaLengthMin(TControlBase* Texto, int TamMin, bool ConsideraEspacos = false);
    bool ValidaLengthMax(TControlBase* Texto, int TamMax, bool ConsideraEspacos = false);
    bool ValidaLength(TControlBase* Texto, int Tam, bool ConsideraEspacos = false);
    bool ValidaValorPositivo(TControlBase* Valor);
    bool ValidaValorPositivo(TControlBase* Valor, bool _GerarLog);
    // The value (as money) against a lower or upper limit, equal allowed with
    // _PermiteIgual; the limit is another binding (named by its caption) or a
    // number named by _sNomeclatura.
    bool ValidaValorMin(TControlBase* _Valor, TControlBase* _ValMin, bool _PermiteIgual = true);
    bool ValidaValorMin(TControlBase* _Valor, double _ValMin, const std::string& _sNomeclatura,
                        bool _PermiteIgual = true, const std::string& _Artigo = {});
    bool ValidaValorMax(TControlBase* _Valor, TControlBase* _ValMax, bool _PermiteIgual = true);
    bool ValidaValorMax(TControlBase* _Valor, double _ValMax, const std::string& _sNomeclatura,
                        bool _PermiteIgual = true);
    bool ValidaValorLan(TControlBase* ValBruto, TControlBase* ValDesconto, TControlBase* ValAcrescimo,
                        TControlBase* ValLiquido, TControlBase* ValBaixado, TControlBase* ValRestante);
    bool ValidaCpfCnpj(TControlBaseTipoPessoa* TipoPessoa);
    bool ValidaNome(TControlBase* Nome) { return ValidaTextoEssencial(Nome); }
    bool ValidaTipoPessoa(TControlBase* TipoPessoa);
    bool ValidaTipoPessoaEDoc(TControlBase*) { return true; }
    bool ValidaCpf(TControlBase* CPF);
    bool ValidaCnpj(TControlBase* CNPJ, const std::string& sMsg = {});
    bool ValidaEndereco(TControlBase* Logradouro, TControlBase* Numero, TControlBase* Bairro, TControlBase* Cep,
                        TControlBase* Paises, TControlBase* UF, TControlBase* Municipio, bool ExigirCompleto = false);
    bool ValidaRua(TControlBase* c) { return ValidaTextoEssencial(c); }
    bool ValidaNumero(TControlBase* c) { return ValidaTextoEssencial(c); }
    bool ValidaBairro(TControlBase* c) { return ValidaTextoEssencial(c); }
    bool ValidaCep(TControlBase* cep);
    bool ValidaUF(TControlBase*) { return true; }
    bool ValidaMunicipio(TControlBase*) { return true; }
    bool ValidaRenavam(TControlBase* Renavam);
    bool ValidaPlaca(TControlBase* Placa);
    bool ValidaDataPorIntervalo(TControlBase* DataIni, TControlBase* DataFin);
    bool ValidaDataPorPeriodo(TControlBase* Campo, TControlBase* Data, double DataMin, double DataMax,
                              const std::string& sNomeDataMin, const std::string& sNomeDataMax);
    bool ValidaDataPrevEntrega(TControlBase* TipoData, TControlBase* DataPrevIni, TControlBase* DataPrevFin);
    bool ValidaHoraPrevEntrega(TControlBase* TipoHora, TControlBase* HoraPrevIni, TControlBase* HoraPrevFin);
    bool ValidaCargaLotacao(TControlBase* Cep, TControlBase* Latitude, TControlBase* Longitude);
    bool ValidaKMApurada(TControlBase* KmVerif, TControlBase* VeicAssocID);
    bool ValidaImagem(TControlBase* Imagem);
    bool ValidaChaveAcesso(TControlBase* ChaveAcesso);

    // The last odometer reading of a vehicle (the vehicles area installs the
    // server call; 0 when none is installed or the server fails).
    static void SetApuraKm(std::function<int(int VeicAssocId)> f);

private:
    bool previsao(TControlBase* Tipo, TControlBase* Ini, TControlBase* Fin, bool hora);
};

std::string MsgInferiorA(const std::string& S);
std::string MsgSuperiorA(const std::string& S);

} // namespace trandor::client
