/*
 * Declares the forms that edit one detail row of a CT-e and wires lists of such rows to them. Each
 * declaration is a local static, built on first use and handed out by reference. A click on a list
 * goes through LigaListaDetalheCTe to AbreEditorDetalheCTe, which puts the table on a new or
 * current row, gives a new row its parent's key and shows the form, or to ExcluiDetalhesCTe, which
 * deletes through a callback. MontaListasNoEditor does the same wiring inside an editor, so rows
 * can be nested under a row still being edited. Tables and declarations are kept as plain pointers
 * and must outlive the lists.
 */
#include "client/cte/uForEditCTe_Detalhes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "client/cte/uDBGridCTe.h"
#include "client/cte/uDmCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/framework/uPreencheVazios.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrListPadrao.h"
#include "client/framework/uFrPessoa_J_F.h"
#include "client/registers/uConsultaCNPJ.h"
#include "client/registers/uControlCadastro.h"
#include "client/registers/uForEditCadastro.h"
#include "client/shell/uTrataErros.h"
#include "fiscal/core/FiscDFeUtil.h"

namespace trandor::client {

namespace {
using E = TEditor;

// Builds a rule that names one column. `n` is the rule's number, such as the 44 of LengthMin;
// rules that need no number leave it at 0. Rules of type Funcao are filled in by hand instead,
// because they carry a lambda.
TRegra R(TTipoRegra tipo, std::string campo, int n = 0)
{
    TRegra r;
    r.tipo = tipo;
    r.campo = std::move(campo);
    r.n = n;
    return r;
}

// A required access key: not blank, then 44 characters, then the key of
// an electronic document the list can carry (an NF-e, or a CT-e: the one a
// complement or an annulment refers to) whose check digit agrees.
std::vector<TRegra> RegrasChave()
{
    // The lambda finds its control by the column name, so this rule set fits only declarations
    // that have a CHAVE_ACESSO field, as DeclCTeDocAntNFe and DeclCTeInfDocNFe do.
    TRegra chave;
    chave.tipo = TTipoRegra::Funcao;
    chave.funcao = [](TControlCadastro& c) {
        TControlBase* b = c.B("CHAVE_ACESSO");
        // An empty text means the key is accepted; otherwise the text is the reason and goes into
        // the message after the field's caption. 55 and 57 are the document models of the NF-e and
        // the CT-e, so a key of another model is turned down here even with 44 characters.
        const std::string motivo = fisc::ConfereChaveAcesso(b->CtrlValueToStr(), {55, 57});
        if (motivo.empty())
            return true;
        c.Validador->GerarMsg(b->Caption().toStdString() + ": " + motivo + ".");
        return false;
    };
    return {R(TTipoRegra::TextoEssencial, "CHAVE_ACESSO"), R(TTipoRegra::LengthMin, "CHAVE_ACESSO", 44), chave};
}

// Gathers the parts each declaration shares. `nome` is the detail table's name and `chave` the
// column that holds the row's own key, not a fiscal access key. `regras` may be left out, as
// DeclCTeInfDocNF and DeclCTeTranspVeic do; the declaration then adds no check of its own. Callers
// that need groups or hooks set them on the returned value before it becomes the static.
TDeclEdicao Edicao(std::string nome, std::string chave, QString titulo, std::vector<TCampo> campos,
                   std::vector<TRegra> regras = {})
{
    TDeclEdicao d;
    d.CustomName = std::move(nome);
    d.Chave = std::move(chave);
    d.Titulo = std::move(titulo);
    d.Campos = std::move(campos);
    d.Regras = std::move(regras);
    return d;
}

// The remarks for the taxpayer and for the tax authority share their form.
std::vector<TCampo> CamposObservacao()
{
    const QString g = "Dados da Observação";
    return {Cp("CAMPO", "Campo", E::Texto, "edCampo", "Identificação do Campo").Tam(20).G(g),
            Cp("TEXTO", "Texto", E::Texto, "edTexto", "Conteúdo").Tam(160).G(g)};
}

// Must stay in step with CamposObservacao: both column names used here have to exist there. The
// same pair of functions serves DeclCTeObsCont and DeclCTeObsFisco, so a change to either affects
// both editors.
std::vector<TRegra> RegrasObservacao()
{
    return {R(TTipoRegra::TextoEssencial, "CAMPO"), R(TTipoRegra::TextoEssencial, "TEXTO")};
}

// The previous document's invoices, on two tabs of its editor.
void MontaListasDocAnt(TfForEditCadastro& f);

// Kept as a static because TListaDoEditor holds the column set by reference.
const TDeclGridCTe& GradeDocAntNFe()
{
    static const TDeclGridCTe d{"CTE_DOCANTNFE", "docant_nfe_id", {{"ChaveAcesso", "chave_acesso", "Chave de Acesso"}}};
    return d;
}

// The model column shows `modelo_txt`, the text that the FrModelo editor of DeclCTeDocAntNF
// supplies beside the id, so the grid can show a readable model straight from the row.
const TDeclGridCTe& GradeDocAntNF()
{
    static const TDeclGridCTe d{"CTE_DOCANTNF",
                                "docant_nf_id",
                                {{"Modelo", "modelo_txt", "Modelo", tdNenhum, ta_Centro},
                                 {"Data", "data_emiss", "Data", tdNenhum, ta_Centro},
                                 {"Numero", "num_doc", "Número", tdNenhum, ta_Direita},
                                 {"Serie", "serie", "Serie", tdNenhum, ta_Direita},
                                 {"SubSerie", "subserie", "SubSerie", tdNenhum, ta_Direita}}};
    return d;
}
} // namespace

// Turns a unit code into the text stored as the type of measure. The code must match in full: "02"
// gives "TONELADAS", while "2" or " 02" matches no entry and gives an empty text, which
// DeclCTeQuantCarga takes as nothing to fill in.
std::string TipoMedidaPorCodigo(const std::string& codigo)
{
    static const std::pair<const char*, const char*> tipos[] = {
        {"00", "METROS CUBICOS"}, {"01", "QUILOS"}, {"02", "TONELADAS"},
        {"03", "CAIXAS"},         {"04", "LITRAGEM"}, {"05", "VOLUMES"},
    };
    // `codigo` is a std::string, so this compares the characters and not the addresses of the
    // literals.
    for (auto [c, t] : tipos)
        if (codigo == c)
            return t;
    return {};
}

const TDeclEdicao& DeclCTeOrdemColeta()
{
    static const TDeclEdicao d = [] {
        const QString g = "Dados da OC", e = "Emitente da OC";
        // In Delphi's mask notation the 0 between the semicolons keeps the punctuation out of the
        // value: a CNPJ shown as 11.222.333/0001-81 is held as the 14 digits 11222333000181.
        auto d = Edicao("CTE_ORDEMCOLETA", "ORDEMCOLETA_ID", "Ordens de Coleta",
                        {Cp("DATA_EMISS", "Data da Emissão", E::Data, "edDataEmiss", "Data de Emissão").G(g),
                         Cp("SERIE", "Série", E::Texto, "edSerie", "Serie").Tam(3).G(g),
                         Cp("NUMERO", "Número", E::Texto, "edNumero", "Número").Tam(6).G(g),
                         Cp("INSC_ESTADUAL", "Inscrição Estadual", E::Texto, "edInscEstadual", "Insc. Estadual").Tam(14).G(e),
                         Cp("FONE", "Fone", E::Fone, "edFone", "Fone").G(e),
                         Cp("CNPJ", "CNPJ", E::Mascara, "edCNPJ", "CNPJ").Mask("!99.999.999/9999-99;0; ").G(e),
                         Cp("COD_INTERNO", "Código interno", E::Texto, "edCodInterno", "Código Interno").Tam(10).G(e),
                         Cp("ESTADOS_ID", "UF", E::ComboItens, "FrUF", "UF").Cat(kCategoriaUF).G(e)});
        d.Grupos = {g, e};
        return d;
    }();
    return d;
}

// Both columns are required, and the value has to be above zero, so a component of 0,00 is refused
// and not stored as an empty line.
const TDeclEdicao& DeclCTeCompValPrest()
{
    static const TDeclEdicao d = [] {
        const QString g = "Informações do Componente";
        return Edicao("CTE_COMPVALPREST", "COMP_VALPREST_ID", "Componentes do Valor da Prestação",
                      {Cp("DESCRICAO", "Descrição", E::Texto, "edDescricao", "Descrição").Tam(20).G(g),
                       Cp("VALOR_COMP", "Valor", E::Moeda, "edValor", "Valor").G(g)},
                      {R(TTipoRegra::TextoEssencial, "DESCRICAO"), R(TTipoRegra::ValorPositivo, "VALOR_COMP")});
    }();
    return d;
}

// The issuer's type and names are declared as Externo: the engine makes no widget for them and
// expects one registered under the given name. MontaEdicao supplies those widgets from a person
// frame, so the names in the fields and in the RegistraEditor calls have to agree. FrUF serves two
// columns, ESTADOS_ID for the choice and UF_SIGLA for its display text.
const TDeclEdicao& DeclCTeDocAnt()
{
    static const TDeclEdicao d = [] {
        const QString g = "Dados do Emitente do Documento Anterior";
        auto d = Edicao("CTE_DOCANT", "DOCANT_ID", "Documentos Anteriores",
                        {Cp("TIPO_PESSOA", "Tipo de Pessoa", E::Externo, "cbTipoPessoa").Modo(cmCb_TipoPessoa),
                         Cp("NOME", "Nome", E::Externo, "edNome"),
                         Cp("NOMEFAN", "Nome Fantasia", E::Externo, "edNomeFan"),
                         Cp("INSC_ESTADUAL", "Inscrição Estadual", E::Texto, "edInscEstadual", "Inscrição Estadual").G(g),
                         Cp("ESTADOS_ID", "UF", E::ComboItens, "FrUF", "UF").Cat(kCategoriaUF).G(g),
                         Cp("UF_SIGLA", "UF", E::Externo, "FrUF").Modo(cmExibicao)});
        d.Grupos = {g};
        d.MontaEdicao = [](TfForEditCadastro& f) {
            auto* p = new TfFrPessoa_J_F(&f);
            p->setObjectName("FrPessoa");
            // The group is looked up by its caption, so this text must equal `g` above. Row 0 puts
            // the person frame before the state registration and the UF, which the engine places
            // from the field list.
            f.Grupo("Dados do Emitente do Documento Anterior")->insertRow(0, p);
            f.RegistraEditor("cbTipoPessoa", p->cbTipoPessoa);
            f.RegistraEditor("edCNPJ", p->edCNPJ);
            f.RegistraEditor("edNome", p->edNome);
            f.RegistraEditor("edNomeFan", p->edNomeFan);
            // The CNPJ search fills the issuer's name and trade name.
            auto* cnpj = new TManipulaCNPJ;
            // The helper works directly on the person frame's widgets, so these pointers are set
            // before Config is called with the form.
            cnpj->_edDoc = p->edCNPJ;
            cnpj->_BtPesquisar = p->BtProcuraCNPJ;
            cnpj->_edNome = p->edNome;
            cnpj->_edNomeFan = p->edNomeFan;
            cnpj->Config(&f);
            // The helper is created with plain new and given no owner here, so its release hangs
            // on the form's destruction. It has to live as long as the form, since the search can
            // be started at any time while the form is open.
            QObject::connect(&f, &QObject::destroyed, [cnpj] { delete cnpj; });
            MontaListasDocAnt(f);
        };
        return d;
    }();
    return d;
}

// Every column the clerk fills in is required here. The issue date goes through ValorPositivo, so
// it is judged as a number and not as text, and a document number of 0 is refused. MODELO_ID and
// MODELO_TXT share the FrModelo editor: one keeps the item's id, the other its text for the list.
const TDeclEdicao& DeclCTeDocAntNF()
{
    static const TDeclEdicao d = [] {
        const QString g = "Informações da Nota Fiscal";
        return Edicao("CTE_DOCANTNF", "DOCANT_NF_ID", "Documentos Anteriores - Nota fiscal",
                      {Cp("MODELO_ID", "Modelo", E::ComboItens, "FrModelo", "Modelo").Cat("CTe_DocAntD_ModeloNF").G(g),
                       Cp("MODELO_TXT", "Modelo", E::Externo, "FrModelo").Modo(cmExibicao),
                       Cp("DATA_EMISS", "Data de Emissão", E::Data, "edDataEmiss", "Data de Emissao").G(g),
                       Cp("SUBSERIE", "Subserie", E::Texto, "edSubSerie", "Subsérie").Tam(2).G(g),
                       Cp("SERIE", "Serie", E::Texto, "edSerie", "Série").Tam(3).G(g),
                       Cp("NUM_DOC", "Número do Documento", E::Spin, "edNumDoc", "N° Documento").G(g)},
                      {R(TTipoRegra::ItemCombo, "MODELO_ID"), R(TTipoRegra::ValorPositivo, "DATA_EMISS"),
                       R(TTipoRegra::TextoEssencial, "SERIE"), R(TTipoRegra::TextoEssencial, "SUBSERIE"),
                       R(TTipoRegra::ValorPositivo, "NUM_DOC")});
    }();
    return d;
}

// Tam(44) goes with the minimum of 44 in RegrasChave; if one changes, the other has to follow.
const TDeclEdicao& DeclCTeDocAntNFe()
{
    static const TDeclEdicao d =
        Edicao("CTE_DOCANTNFE", "DOCANT_NFE_ID", "Documentos Anteriores - Nota fiscal eletrônica",
               {Cp("CHAVE_ACESSO", "Chave de Acesso", E::Texto, "edChaveAcesso", "Chave de Acesso")
                    .Tam(44).Tipo(tdInteiro)
                    .G("Dados do Documento Fiscal Eletronico")},
               RegrasChave());
    return d;
}

// All three columns are required: a duplicate needs a number, a due date and a value above zero.
// The date is checked by the numeric rule, like the value.
const TDeclEdicao& DeclCTeFatDup()
{
    static const TDeclEdicao d = [] {
        const QString g = "Informações da Duplicata";
        return Edicao("CTE_FATDUP", "DUPLICATA_ID", "Duplicata",
                      {Cp("NUM_DUPLICATA", "Duplicata", E::Texto, "edNumDup", "Número").Tam(60).G(g),
                       Cp("DATA_VENC", "Data de Vencimento", E::Data, "edDataVenc", "Vencimento").G(g),
                       Cp("VALOR", "Valor", E::Moeda, "edValor", "Valor").G(g)},
                      {R(TTipoRegra::TextoEssencial, "NUM_DUPLICATA"), R(TTipoRegra::ValorPositivo, "DATA_VENC"),
                       R(TTipoRegra::ValorPositivo, "VALOR")});
    }();
    return d;
}

// The invoice model comes from the CTe_InfDoc_ModeloNF category, while DeclCTeDocAntNF uses
// CTe_DocAntD_ModeloNF. The two lists are separate, so the categories should not be swapped even
// though the columns have the same names. The weight is given 4 decimals, as is the quantity in
// DeclCTeQuantCarga.
const TDeclEdicao& DeclCTeInfDocNF()
{
    static const TDeclEdicao d = [] {
        const QString g = "Informações da NF";
        return Edicao(
            "CTE_INFDOCNF", "INFDOC_NF_ID", "Transporte de Documentos - Nota fiscal",
            {Cp("MODELO_ID", "Modelo", E::ComboItens, "FrModelo", "Modelo NF").Cat("CTe_InfDoc_ModeloNF").G(g),
             Cp("MODELO_TXT", "Modelo", E::Externo, "FrModelo").Modo(cmExibicao),
             Cp("NATOP_ID", "Natureza da Operação", E::Lookup, "FrCfop", "CFOP").Lista(TListagem_CFOP).G(g),
             Cp("PESO_TOT", "Peso total", E::Moeda, "edPeso", "Peso").Dec(4).G(g),
             Cp("VAL_ICMS_SUB", "Valor ICMS Subst. Trib.", E::Moeda, "edValIcmsSub", "ICMS ST").G(g),
             Cp("VAL_BASE_ICMS_SUB", "Valor base de cálc. ICMS Subst. Trib.", E::Moeda, "edValBaseIcmsSub",
                "Base de Calculo ICMS ST").G(g),
             Cp("VAL_ICMS", "Valor ICMS", E::Moeda, "edValIcms", "ICMS").G(g),
             Cp("VAL_BASE_ICMS", "Valor base de cálc. ICMS", E::Moeda, "edValBaseIcms", "Base de Calculo ICMS").G(g),
             Cp("VAL_PROD", "Valor total dos produtos", E::Moeda, "edValProd", "Valor Produtos").G(g),
             Cp("VAL_TOT_NF", "Valor total da nota", E::Moeda, "edValTotNF", "Valor NF").G(g),
             Cp("DATA_PREV_ENT", "Data para entrega (previsão)", E::Data, "edDataPrevEnt", "Previsão Entrega").G(g),
             Cp("DATA_EMISS", "Data de emissão", E::Data, "edDataEmiss", "Data Emissão").G(g),
             Cp("PIN_SUFRAMA", "PIN SUFRAMA", E::Texto, "edPin", "PIN").G(g),
             Cp("NUMERO_ROM", "Número do romaneio", E::Texto, "edNumRom", "N° Romaneio").Tam(20).G(g),
             Cp("NUMERO_PED", "Número do pedido", E::Texto, "edNumPed", "N° Pedido").Tam(20).G(g),
             Cp("NUMERO_DOC", "Número do documento", E::Texto, "edNumDoc", "N° NF").Tam(20).G(g),
             Cp("SERIE", "Série", E::Texto, "edSerie", "Série").Tam(3).G(g)});
    }();
    return d;
}

// The access key is the one column under a rule; the PIN and the expected delivery date may stay
// blank.
const TDeclEdicao& DeclCTeInfDocNFe()
{
    static const TDeclEdicao d = [] {
        const QString g = "Informações do Documento Eletrônico";
        auto d = Edicao("CTE_INFDOCNFE", "INFDOC_NFE_ID", "Transporte de Documentos - Nota fiscal eletrônica",
                        {Cp("CHAVE_ACESSO", "Chave de Acesso", E::Texto, "edChaveAcesso", "Chave de Acesso").Tam(44).Tipo(tdInteiro).G(g),
                         Cp("PIN_SUFRAMA", "PIN SUFRAMA", E::Texto, "edPin", "PIN").Tam(9).G(g),
                         Cp("DATA_PREV_ENT", "Data Prevista Entrega", E::Data, "edDataPrevEnt",
                            "Data de Previsão de Entrega").G(g)},
                        RegrasChave());
        // Adds a read-only note below the fields. It is bound to no column, so it stores nothing.
        // RegrasChave accepts both an NF-e and a CT-e key, and the note tells the clerk which of
        // them suits each kind of CT-e. The group caption must equal `g`.
        d.MontaEdicao = [](TfForEditCadastro& f) {
            auto* m = new QPlainTextEdit(&f);
            m->setObjectName("memoCondicoes");
            m->setReadOnly(true);
            m->setPlainText("Condições de preenchimento:\n"
                            "CT-e Normal: informe a chave de acesso da NF-e transportada.\n"
                            "CT-e de Complemento: informe somente a chave do CT-e emitido anteriormente.\n"
                            "CT-e de Anulação: informe somente a chave do CT-e a ser anulado e a data da "
                            "declaração do tomador.");
            m->setMaximumHeight(90);
            f.Grupo("Informações do Documento Eletrônico")->addRow(m);
        };
        return d;
    }();
    return d;
}

const TDeclEdicao& DeclCTeInfDocOutros()
{
    static const TDeclEdicao d = [] {
        const QString g = "Dados";
        // The type is required, and the type "Outros" (code 99) needs the
        // description of what is carried.
        TRegra descricao;
        descricao.tipo = TTipoRegra::Funcao;
        // Makes one column's check depend on another's value, which the plain rule types used here
        // do not express. Returning true means there is no objection.
        descricao.funcao = [](TControlCadastro& c) {
            const int tipo = c.B("TIPO_DOC_ORIG_ID")->CtrlValueToInt();
            // The order of the tests matters. With no type chosen the id is not positive and the
            // ItemCombo rule reports it, so this one stays quiet. Localiza then moves the shared
            // combo table to the chosen item, and only after that does CTE_LEGENDA belong to it.
            // An item with code "99" goes on to the description check, while one with code "00"
            // passes with a blank description.
            if (tipo <= 0 || !DmItemsCombo().Localiza(tipo) ||
                cte_campos::Trim(cte_campos::Txt(*DmItemsCombo().FDMemTableItemsCombo, "CTE_LEGENDA")) != "99")
                return true;
            return c.Validador->ValidaTextoEssencial(c.B("DESCRICAO"));
        };
        return Edicao(
            "CTE_INFDOCOUTROS", "INFDOC_OUTRO_ID", "Transporte de Documentos - Outros",
            {Cp("TIPO_DOC_ORIG_ID", "Tipo de Documento de Origem", E::ComboItens, "FrTipo", "Tipo")
                 .Cat("CTe_InfDoc_TipoDocOrig")
                 .G(g),
             Cp("TIPO_DOC_ORIG_TXT", "Tipo de Documento de Origem", E::Externo, "FrTipo").Modo(cmExibicao),
             Cp("DESCRICAO", "Descrição", E::Texto, "edDescricao", "Descrição dos Objetos de Transporte").Tam(100).G(g),
             Cp("NUM_DOC", "Número do Documento", E::Texto, "edNumDoc", "Número").Tam(20).G(g),
             Cp("DATA_PREV_ENT", "Data para Entrega (Previsão)", E::Data, "edDataPrevEnt", "Previsão de Entrega").G(g),
             Cp("DATA_EMISS", "Data da Emissão", E::Data, "edDataEmiss", "Data de Emissão").G(g),
             Cp("VAL_DOC", "Valor Total do Documento", E::Moeda, "edValDoc", "Valor").G(g)},
            {R(TTipoRegra::ItemCombo, "TIPO_DOC_ORIG_ID"), descricao});
    }();
    return d;
}

const TDeclEdicao& DeclCTeObsCont()
{
    static const TDeclEdicao d = Edicao("CTE_OBSCONT", "OBSERVCONT_ID", "Observações para o Contribuinte",
                                        CamposObservacao(), RegrasObservacao());
    return d;
}

const TDeclEdicao& DeclCTeObsFisco()
{
    static const TDeclEdicao d = Edicao("CTE_OBSFISCO", "OBSERVFISCO_ID", "Observações para o Fisco",
                                        CamposObservacao(), RegrasObservacao());
    return d;
}

const TDeclEdicao& DeclCTeQuantCarga()
{
    static const TDeclEdicao d = [] {
        const QString g = "Medida";
        auto d = Edicao("CTE_QUANTCARGA", "QUANTCAR_ID", "Quantidades de Carga",
                        {Cp("ITEMSCOMBO_ID_UNI_MEDIDA", "Código da Unidade de Medida", E::ComboItens, "FrUnidade", "Código")
                             .Cat("CTe_CodUnidMedida")
                             .G(g),
                         Cp("CAPTION_UNI_MEDIDA", "Unidade de Medida", E::Externo, "FrUnidade").Modo(cmExibicao),
                         Cp("TIP_MEDIDA", "Tipo de Medida", E::Texto, "edTipMedida", "Tipo").G(g),
                         Cp("QUANTIDADE", "Quantidade", E::Moeda, "edQuantidade", "Quantidade").Dec(4).G(g)});
        // While including, the unit names the type of measure.
        d.AoIncluir = [](TfForEditCadastro& f) {
            // Both editors are fetched by the names used in the field list. If either is not
            // found, the link is not made and the type of measure is left to the clerk.
            auto* u = f.Ed<TfFrComboDataset>("FrUnidade");
            auto* t = f.Ed<QLineEdit>("edTipMedida");
            if (!u || !t)
                return;
            QObject::connect(u, &TfFrComboDataset::valorMudou, &f, [&f, u, t] {
                // The combo's signal may also fire outside an inclusion, and a stored row must not
                // have its type filled in just because its unit was shown. For a new row, choosing
                // a unit with code "01" puts "QUILOS" into an empty type field.
                if (f.DbState != dbsIncluindo)
                    return;
                // Into the type the clerk left empty (or the one an earlier unit named).
                const std::string tipo = TipoMedidaPorCodigo(u->ValorField("CTE_LEGENDA"));
                if (!tipo.empty())
                    PreencheSeVazio(t, tipo);
            });
        };
        return d;
    }();
    return d;
}

// FRETE_UNIT and VALOR_UNIT are amounts per vehicle: the freight for one unit and the price of one
// unit.
const TDeclEdicao& DeclCTeTranspVeic()
{
    static const TDeclEdicao d = [] {
        const QString g = "Dados do Veículo";
        return Edicao("CTE_TRANSPVEIC", "VEICULOS_ID", "Veículos Novos",
                      {Cp("COD_COR", "Código da Cor", E::Texto, "edCodCor", "Código da Cor").Tam(4).G(g),
                       Cp("DES_COR", "Descrição da Cor", E::Texto, "edDesCor", "Cor").Tam(40).G(g),
                       Cp("COD_MAR", "Código da Marca/Modelo", E::Texto, "edCodMar", "Cód. Marca/Modelo").Tam(6).G(g),
                       Cp("CHASSI", "Chassi", E::Mascara, "edChassi", "Chassi").Tam(17).G(g),
                       Cp("FRETE_UNIT", "Frete Unitário", E::Moeda, "edFreteUnit", "Valor do Frete por Unidade (R$)").G(g),
                       Cp("VALOR_UNIT", "Valor Unitário", E::Moeda, "edValorUnit", "Valor Unitário (R$)").G(g)});
    }();
    return d;
}

// Runs one editor from creation to release. The steps have a fixed order: the row is made or
// opened first, then the parent key is written, then the permission is set, and only then is the
// form shown. Without permission the form still opens, but for viewing.
void AbreEditorDetalheCTe(const TDeclEdicao& decl, platform::dataset::Dataset& tabela, const TPaiDetalheCTe& pai,
                          bool editar, bool permitido)
{
    // Declared outside the try so that the release at the end runs after a normal close and after
    // an exception alike.
    TfForEditCadastro* f = nullptr;
    try {
        f = new TfForEditCadastro(decl, nullptr, &tabela);
        if (editar) {
            // No key is looked up: the row edited is the one `tabela` stands on, so the caller
            // must have it positioned.
            f->Modificar(0);
        } else {
            f->Incluir();
            // Has to follow Incluir, because setInteger writes to the current row and would
            // otherwise change the parent of an existing one. The key is read from the parent's
            // current row: under a new previous document with DOCANT_ID -1, a new invoice gets
            // DOCANT_ID -1 too. With no parent table or column given, the step is skipped.
            if (pai.tabela && !pai.campo.empty())
                tabela.fieldByName(pai.campo).setInteger(cte_campos::Int(*pai.tabela, pai.campo));
        }
        f->PermitidoEditar = permitido;
        ExibeFormModal(f);
    } catch (...) {
        // Errors end here because this runs from a button's click, and Qt does not support
        // exceptions that leave a slot.
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    LiberaForm(f);
}

// Takes a plain function pointer, so a lambda passed to it cannot capture anything.
void ExecutaImportaCSV(void (*abre)())
{
    try {
        abre();
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
}

// The selection is tested before the question, so a click with nothing selected does nothing and
// shows no message. Any answer other than yes leaves the rows as they are.
void ExcluiDetalhesCTe(TfFrListPadrao& lista, const std::function<bool(int)>& exclui, bool permitido)
{
    if (!permitido) {
        MensagemErro("Não é permitido excluir este registro!");
        return;
    }
    if (!lista.PossuiRegistroSelecionado() ||
        MensagemConfirmacao("Deseja realmente excluir o(s) registro(s) selecionado(s)?", mbSim | mbNao, 0, mrNo) !=
            mrYes)
        return;
    try {
        // There is no undo for a partial run. With rows 4, 7 and 9 selected and 7 refused, 4 is
        // already deleted, the message names 7, and 9 is not tried. An exception ends the run in
        // the same way, but its message names no row.
        for (int id : lista.ItensSelecionados())
            if (!exclui(id)) {
                MensagemErro("Não foi possível excluir dados do registro: " + std::to_string(id));
                break;
            }
    } catch (...) {
        MensagemErro("Não foi possível excluir dados");
    }
}

// `tabela` and `decl` are passed as references but kept as pointers inside the click handlers, so
// both must outlive the list; a temporary declaration would leave them dangling. `pai` and the
// callbacks are copied. Call it once per list, since each call adds another set of handlers.
void LigaListaDetalheCTe(TfFrListPadrao& lista, platform::dataset::Dataset& tabela, const TDeclEdicao& decl,
                         TPaiDetalheCTe pai, std::function<bool(int)> exclui, std::function<bool()> permitido)
{
    lista.DataSourceToGridView(&tabela);
    // The list sits inside another form, so it has no window of its own to leave.
    lista.nbiSair->hide();
    auto* t = &tabela;
    const TDeclEdicao* d = &decl;
    // Asks `permitido` at the click and not when the list is bound, so a permission that changes
    // later is respected. Editing needs a current row, so a closed or empty table makes the click
    // do nothing; including has no such test.
    auto abre = [t, d, pai, permitido](bool editar) {
        if (editar && (!t->active() || t->isEmpty()))
            return;
        AbreEditorDetalheCTe(*d, *t, pai, editar, permitido());
    };
    // `lista` is the context of the three connections, so they end with it, and the pointer to it
    // held by the delete handler cannot be used after it is gone.
    QObject::connect(lista.nbiInc, &QToolButton::clicked, &lista, [abre] { abre(false); });
    QObject::connect(lista.nbiEdit, &QToolButton::clicked, &lista, [abre] { abre(true); });
    QObject::connect(lista.nbiDel, &QToolButton::clicked, &lista,
                     [l = &lista, exclui, permitido] { ExcluiDetalhesCTe(*l, exclui, permitido()); });
}

namespace {

// The column sets of an editor's own lists, freed with the editor.
class TGradesDoEditor : public QObject {
public:
    using QObject::QObject;
    // Owning pointers: deleting this object deletes the column sets.
    std::vector<std::unique_ptr<TDBGridCTeDecl>> grades;
};

// The invoices of the previous document being edited: electronic first,
// paper second; new rows take the previous document's key.
void MontaListasDocAnt(TfForEditCadastro& f)
{
    // The tables come from the program's data module. Without one the editor simply opens without
    // the two invoice tabs.
    if (!fDmCTe)
        return;
    auto& dm = *fDmCTe;
    // Turns a delete method of the data module into the callback the lists expect. It keeps a
    // reference to the module, which therefore has to outlive the editor.
    auto exclui = [&dm](bool (TfDmCTe::*op)(int)) { return [&dm, op](int id) { return (dm.*op)(id); }; };
    MontaListasNoEditor(f, "PgDocAnt",
                        {{"FrListNFe", "Notas Fiscais Eletrônicas", DeclCTeDocAntNFe(), dm.FDMemTableCTeDocAntNFe,
                          GradeDocAntNFe(), exclui(&TfDmCTe::Excluir_CTeDocAntNFe)},
                         {"FrListNF", "Notas Fiscais", DeclCTeDocAntNF(), dm.FDMemTableCTeDocAntNF, GradeDocAntNF(),
                          exclui(&TfDmCTe::Excluir_CTeDocAntNF)}},
                        {"DOCANT_ID", dm.FDMemTableCTeDocAnt.get()});
}

} // namespace

// `f` is captured by reference in the permission callback and the timer. Both belong to list
// frames placed inside `f`, so they go away with it. `nomeAbas` becomes the tab widget's object
// name.
void MontaListasNoEditor(TfForEditCadastro& f, const char* nomeAbas, const std::vector<TListaDoEditor>& listas,
                         const TPaiDetalheCTe& pai)
{
    // Made before the lists, so the column sets go (storing their layouts) while the grids still exist.
    auto* grades = new TGradesDoEditor(&f);
    auto* abas = new QTabWidget(&f);
    abas->setObjectName(nomeAbas);
    // Inserted just before the last item of the root layout, which therefore stays at the bottom.
    // The stretch of 1 lets the tabs take the spare height.
    f.LayoutControlGroup_Root->insertWidget(f.LayoutControlGroup_Root->count() - 1, abas, 1);
    for (const auto& l : listas) {
        auto* fr = new TfFrListPadrao(abas);
        fr->setObjectName(l.nome);
        fr->nbiSair->hide();
        abas->addTab(fr, QString::fromUtf8(l.aba));
        f.RegistraEditor(l.nome, fr);
        fr->DataSourceToGridView(l.tabela.get());
        auto grade = TDBGridModelo::Criar<TDBGridCTeDecl>(l.tabela.get(), fr->fFrDbGrid->GridDBView, l.grade);
        // The columns are built once the frame's grid has its table, and before the buttons are
        // connected.
        grade->MontaColunas();
        LigaListaDetalheCTe(*fr, *l.tabela, l.decl, pai, l.exclui, [&f] { return f.PermitidoEditar; });
        // The column set must live as long as the grid it serves, so ownership moves out of the
        // loop's local variable; otherwise it would be destroyed at the end of this pass.
        grades->grades.push_back(std::move(grade));
        // The lists follow the editor's permission.
        auto* t = new QTimer(fr);
        // AbreEditorDetalheCTe sets the editor's permission only after this code has run, so
        // copying it once here would be too early. The timer repeats the copy every 150 ms. The
        // buttons do not depend on that delay, because their callback reads the editor's
        // permission directly.
        QObject::connect(t, &QTimer::timeout, fr, [&f, fr] { fr->PermitidoEditar = f.PermitidoEditar; });
        t->start(150);
    }
}

} // namespace trandor::client
