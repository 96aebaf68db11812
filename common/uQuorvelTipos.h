// Client-wide enumerations, small records and list items shared by every
// area of the client. The ordinals of the enumerations are their positions
// (from 0) and reach the wire and the settings files: never reorder them.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/DateTime.h"

namespace trandor {

// What the user chose on a form; the caller reads the form's Acao after a modal dialog closes.
enum TAcao : int {
    AcaoNenhum, AcaoSair, AcaoSel, AcaoInc, AcaoIncDup, AcaoEdit, AcaoDel, acaoSelec, AcaoGravar, AcaoLimpar,
    acaoCteEmitir, acaoCteImpDacte, acaoCteCanc, acaoCteInut, acaoCteImpInut, acaoCteEmail, acaoCteExpArqXML,
    acaoCteImpArqXML, acaoMdfeEmitir, acaoMdfeCancelar, acaoMdfeImpDamdfe, acaoMdfeEncerrar, acaoMdfeImpEvento,
    acaoMDFeEmail, acaoMDFeExpArqXML, acaoCteOSEmitir, acaoCteOSImpDacte, acaoCteOSCanc, acaoCteOSInut,
    acaoCteOSImpInut, acaoCteOSEmail, acaoCteOSExpArqXML, acaoCartaEmitir, acaoCartaImpEvento, acaoCartaExpXML,
    acaoPg_Oper_MDFeEmitir, acaoPg_Oper_MDFeImpEvento, acaoPg_Oper_MDFeExpXML, acaoIncRapid, AcaoDefPrincipal,
    AcaoAtivar, AcaoGeradorMultiplos, acaoLogin,
};

// Operations of the REST request layer.
enum TRest_Opcoes : int { roGet, roGet_Inclusao, roGet_Edicao, roGetDataSet, roPut, roPost, roDelete };

// State of a data module.
enum TDbState : int {
    dbsNenhum, dbsLendo, dbsIncluindo, dbsEditando, dbsDeletando, dbsLogando, dbsSelecionando,
    dbsIncluiu, dbsEditou, dbsDeletou, dbsLogou, dbsSelecionou,
};

enum TModoEmissao : int { meNormal, meContingencia };

// Kind of edit control bound to a field.
enum TControlMode : int {
    cmEd_Padrao1, cmEd_Padrao2, cmEd_Padrao3, cmLabel, cmEd_Senha1, cmEd_Currency1, cmEd_Date1, cmEd_Date1_Txt,
    cmEd_Time1, cmEd_Time1_Txt, cmEd_Telefone, cmCheckB_Padrao1, cmCheckB_Boolean, cmCb_Padrao1, cmCb_Padrao2,
    cmCb_Padrao3, cmCb_Padrao4, cmCb_TipoPessoa, cmCb_TipoCondicao, cmCb_TipoAgeCobr, cmCb_DataSet,
    cmCb_DataSet_Txt, cmCb_UF, cmCb_Municipio, cmRg_Padrao1, cmRg_Padrao2, cmRg_Padrao3, cmRg_Padrao4,
    cmRg_Padrao5, cmMM_Padrao1, cmPgCtrl_Padrao1, cmSpinEdit1, cmDirListBox, cmFileListBox1, cmFileListBox2,
    cmFrComboDataSet, cmFrComboDataSet_Txt, cmFrEditComboQuorvel, cmImage, cmRichText, cmExibicao,
    cmExibicaoValorField, cmNone,
};

// Kind of data of a control or grid column (display format, mask, alignment).
enum TTipoDado : int {
    tdNenhum, tdNumeroReal, tdPercentual, tdRealMoeda, tdData, tdHora, tdTexto, tdNumeroReal_3, tdNumeroReal_4,
    tdCaracter, tdBlob, tdTelefone9, tdTelefone8, tdBoolean, tdInteiro, tdId, tdPlaca, tdRenavam, tdCep, tdCPF,
    tdCNPJ, tdLookup, tdCheckBox,
};

enum TAlinhamento : int { ta_Esquerda, ta_Centro, ta_Direita };

enum TTipoEndereco : int {
    Tipo_Endereco_Principal, Tipo_Endereco_Entrega, Tipo_Endereco_Cobranca, Tipo_Endereco_Residencia,
    Tipo_Endereco_Trabalho,
};

// Status of a freight quote.
enum TOrc_Status : int {
    Orc_Status_Pendente, Orc_Status_Aprovado, Orc_Status_Reprovado, Orc_Status_Val_Esgotado,
    Orc_Status_Efetivado, Orc_Status_Confirmado,
};

// Kind of register list a lookup or filter frame loads.
enum TListagem : int {
    TListagem_Selecao, TListagem_ItemsCombo, TListagem_Paises, TListagem_UnidadesFederais,
    TListagem_SitTributaria, TListagem_Municipios, TListagem_Empresa, TListagem_Operador, TListagem_Cliente,
    TListagem_Logistica, TListagem_Fornecedor, TListagem_Motorista, TListagem_VeicAssoc, TListagem_TpMovCobr,
    TListagem_AgeCobr, TListagem_CondPag, TListagem_Centro_Custo, TListagem_Precos, TListagem_ST, TListagem_CFOP,
    TListagem_Banco, TListagem_Departamento, TListagem_CobrancaRegistrada, TListagem_Carteira,
    TListagem_FaixaNum, TListagem_Agencia, TListagem_Conta, TListagem_Cartorio, TListagem_EmpCobr,
    TListagem_PlanoContas, TListagem_PlanoGrupos, TListagem_TpMovContabil, TListagem_HistPad,
    TListagem_Combustiveis, TListagem_Seguradora, TListagem_CorrSeg, TListagem_MotViag, TListagem_Vendedores,
    TListagem_Seguro, TListagem_Licenciamento, TListagem_Multa, TListagem_TrocaPneus, TListagem_ConsumoCombust,
    TListagem_TrocaOleo, TListagem_Revisao, TListagem_Manutencao, TListagem_Destino, TListagem_CtrlViag,
    TListagem_AvisoTemp, TListagem_LanRec, TListagem_LanPag, TListagem_Remessa, TListagem_Boleto,
    TListagem_TitRec, TListagem_TitPag, TListagem_Mov, TListagem_FatRec, TListagem_FatPag, TListagem_GerTit,
    TListagem_Orcamentos, TListagem_CTe, TListagem_CTeGerenciamento, TListagem_CTeManifesto,
    TListagem_CTeManGerenciamento,
};

// Number of members of each enumeration.
inline constexpr int kTAcaoCount = acaoLogin + 1;
inline constexpr int kTRest_OpcoesCount = roDelete + 1;
inline constexpr int kTDbStateCount = dbsSelecionou + 1;
inline constexpr int kTControlModeCount = cmNone + 1;
inline constexpr int kTTipoDadoCount = tdCheckBox + 1;
inline constexpr int kTListagemCount = TListagem_CTeManGerenciamento + 1;

// Keys of the selected rows.
using TResultArray = std::vector<int>;

// The validator's log callback.
using TGerarLogEvent = std::function<void(const std::string& MsgLog)>;

// One event of an imported document: its key and its XML.
struct TXmlEveImp {
    std::string ID;
    std::string XML;
};

// One stop of a route.
struct TEndereco {
    int Id_Grafo = 0;
    int Id_CliOrigem = 0;
    int Id_CliDestino = 0;
    std::string Endereco;
    double Km_Apurada = 0;
    double Tempo_Apurado = 0;
    double Tempo_Permanencia = 0;
    bool Destino = false;
};

// One NF-e key read from a CSV file by the CT-e screens.
class TInfDocNFe {
public:
    std::string CHAVE_ACESSO;
    Date DATA_PREV_ENT;   // day 0 when not given

    // Appends a new empty item to the list and returns it.
    static TInfDocNFe* AdicionaNovaLinha(std::vector<std::unique_ptr<TInfDocNFe>>& lista);
};

// One other document read from a CSV file by the CT-e screens.
class TInfDocOutros {
public:
    std::string TIPO_DOC_ORIG_TXT;
    std::string DESCRICAO;
    std::string NUM_DOC;
    Date DATA_PREV_ENT;
    Date DATA_EMISS;
    double VAL_DOC = 0;

    static TInfDocOutros* AdicionaNovaLinha(std::vector<std::unique_ptr<TInfDocOutros>>& lista);
};

// One address of a party, used by the register screens.
class TDadosEndereco {
public:
    std::string STATUS_D;
    std::string TIPO_ENDERECO_TXT;
    std::string CEP;
    std::string LOGRADOURO;
    std::string NUMERO;
    std::string COMPLEMENTO;
    std::string BAIRRO;
    std::string MUNICIPIO_NOME;
    std::string UF_SIGLA;
    std::string PAISES_NOME;
    double PERC_DIF_ENTREGA = 0;
    double PERC_RESTRICAO = 0;
    double PERC_DIF_ACESSO = 0;

    static TDadosEndereco* AdicionaNovaLinha(std::vector<std::unique_ptr<TDadosEndereco>>& lista);
};

// Caption of a number-pool or document status letter ("U" → "Em Uso", …);
// the comparison is exact and any other text gives an empty caption.
std::string StatusNumeracaoCaption(std::string_view Letra);

} // namespace trandor
