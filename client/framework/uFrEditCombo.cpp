/*
 * Fills a type-ahead lookup with the rows of one kind of list and lets the user pick a row in a
 * separate screen. Listar sets the field names for the kind and loads the rows, either by a
 * built-in query or by the source registered for that kind. BtProcuraClick runs the registered
 * picker or a generic selection list, then loads the rows again and sets the chosen key.
 * Registered sources are shared by all frames, so an area must register its own before a frame
 * lists that kind.
 */
#include "client/framework/uFrEditCombo.h"

#include "client/framework/uDBGridLookups.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uForListPadrao.h"
#include "client/framework/uPaises_UF_Cidades.h"
#include "client/shell/uTrataErros.h"
#include "common/Currency.h"
#include "common/uFuncoes.h"

#include <QLineEdit>
#include <QToolButton>
#include <map>

namespace trandor::client {

namespace pd = platform::dataset;

namespace {

// Field names of one kind: exibicao is the text shown, valor the key handed back.
struct Colunas {
    const char* exibicao;
    const char* valor;
};

// A kind that is not in this table keeps the CampoExibicao and CampoValor the frame already has.
const std::map<TListagem, Colunas>& colunasPorTipo()
{
    static const std::map<TListagem, Colunas> m = {
        {TListagem_Cliente, {"COD_NOME", "CLIENTES_ID"}},
        {TListagem_Fornecedor, {"COD_NOME", "CLIENTES_ID"}},
        {TListagem_Logistica, {"COD_NOME", "CLIENTES_ID"}},
        {TListagem_Motorista, {"NOME", "MOTORISTAS_ID"}},
        {TListagem_VeicAssoc, {"DESC_VEICULO", "VEICULOSASSOC_ID"}},
        {TListagem_CondPag, {"NOME", "CONDPAG_ID"}},
        {TListagem_Centro_Custo, {"DESCRICAO", "CENTRO_CUSTO_ID"}},
        {TListagem_Precos, {"DESCRICAO", "PRECOS_ID"}},
        {TListagem_PlanoContas, {"NOMECONTA", "PLANO_CONTAS_ID"}},
        {TListagem_PlanoGrupos, {"DESCRICAO", "PLANO_GRUPOS_ID"}},
        {TListagem_HistPad, {"HISTORICO", "HIST_PAD_ID"}},
        {TListagem_Vendedores, {"NOME", "VENDEDOR_ID"}},
        {TListagem_Destino, {"DESCRICAO", "DESTINOS_ID"}},
        {TListagem_Orcamentos, {"COD_ORCAMENTO", "ORCAMENTOS_ID"}},
        {TListagem_CFOP, {"NATUREZA", "NATOP_ID"}},
        {TListagem_Banco, {"SIGLA_NOME", "BANCO_ID"}},
        {TListagem_Agencia, {"NOME", "AGENCIA_ID"}},
        {TListagem_Departamento, {"DESCRICAO", "DEPARTAMENTO_ID"}},
        {TListagem_Combustiveis, {"DESCRICAO", "COMBUSTIVEIS_ID"}},
        {TListagem_Seguradora, {"NOME", "SEGURADORA_ID"}},
        {TListagem_CorrSeg, {"NOME", "CORRETORA_SEG_ID"}},
        {TListagem_MotViag, {"DESCRICAO", "MOTIVOS_VIAGENS_ID"}},
        {TListagem_CobrancaRegistrada, {"NOME", "COBRANCA_REGISTRADA_ID"}},
        {TListagem_Carteira, {"ROTULO", "CARTEIRA_ID"}},
        {TListagem_FaixaNum, {"NUMERACAO", "FAIXA_NOSSONUMERO_ID"}},
        {TListagem_Paises, {"NOME_PAIS", "PAISES_ID"}},
        {TListagem_Municipios, {"nome_municipio", "municipios_id"}},
        {TListagem_ItemsCombo, {"CAPTION", "ITEMSCOMBO_ID"}},
    };
    return m;
}

// A function-local static is built on first use, so a registration made during static
// initialization finds the map ready.
std::map<TListagem, TfFrEditCombo::TFonteLookup>& fontes()
{
    static std::map<TListagem, TfFrEditCombo::TFonteLookup> m;
    return m;
}

} // namespace

void TfFrEditCombo::RegistraFonte(TListagem l, TFonteLookup f) { fontes()[l] = std::move(f); }

const TfFrEditCombo::TFonteLookup* TfFrEditCombo::Fonte(TListagem l)
{
    // The pointer handed out stays valid when other kinds are registered, since std::map does not
    // move its entries. Registering the same kind again changes the source behind it.
    auto it = fontes().find(l);
    return it == fontes().end() ? nullptr : &it->second;
}

TfFrEditCombo::TfFrEditCombo(QWidget* parent) : TfFrEditComboDataset(parent)
{
    // Drops every connection from the button's click to this frame, so that only the handler
    // connected next answers it.
    disconnect(BtProcura, &QToolButton::clicked, this, nullptr);
    connect(BtProcura, &QToolButton::clicked, this, [this] { BtProcuraClick(); });
}

TfFrEditCombo::~TfFrEditCombo()
{
    try {
        // Cleans up only for the kind listed last. Errors are swallowed because an exception
        // leaving a destructor would end the program.
        if (auto it = fontes().find(Listagem); it != fontes().end() && it->second.limpar) it->second.limpar();
    } catch (...) {
    }
}

void TfFrEditCombo::Listar(TListagem l, int parametro)
{
    // Kind and parameter are kept so that BtProcuraClick can repeat the same listing after a pick.
    Listagem = l;
    Parametro_Id = parametro;
    if (auto it = colunasPorTipo().find(l); it != colunasPorTipo().end()) {
        CampoExibicao = it->second.exibicao;
        CampoValor = it->second.valor;
    }
    ListField = CampoExibicao;
    KeyField = CampoValor;
    ColunaExibir = CampoExibicao;
    EnterField = CampoEnter;
    // A filter left from the previous rows could hide the new ones.
    DataSet->setFiltered(false);
    DataSet->setFilter("");
    // Each disableControls needs its enableControls, so the catch block restores it before passing
    // the error on.
    DataSet->disableControls();
    try {
        if (l == TListagem_Paises) {
            Consultar_Paises(DataSet.get());
        } else if (l == TListagem_Municipios) {
            DataSet->clearFields();
            Consultar_Cidades(DataSet.get(), parametro);
            // Without a state (parametro below 1) the city list ends up open but empty: the query
            // has set up the fields, and only the rows are removed.
            if (parametro < 1 && DataSet->active()) DataSet->emptyDataset();
        } else if (l == TListagem_ItemsCombo) {
            // Uses the category stored by listarItens, so that must be set before this kind is
            // listed.
            DmItemsCombo().Consultar_ItemCombo(DataSet.get(), categoria_);
        } else if (auto it = fontes().find(l); it != fontes().end() && it->second.carregar) {
            // A kind with no built-in query and no registered loader keeps the rows the dataset
            // already had.
            it->second.carregar(*DataSet, parametro);
        }
    } catch (...) {
        DataSet->enableControls();
        throw;
    }
    DataSet->enableControls();
}

void TfFrEditCombo::listarItens(const std::string& categoria)
{
    categoria_ = categoria;
    Listar(TListagem_ItemsCombo);
}

void TfFrEditCombo::Listar_CTeCategoria_Transp() { listarItens("CTe_Categoria_Transp"); }
void TfFrEditCombo::Listar_CTeTipo_Carregamento() { listarItens("CTe_Tipo_Carregamento"); }

int TfFrEditCombo::GetValorToInteger() const
{
    // A blank, non-numeric or out-of-range key gives 0.
    bool ok = false;
    int v = QString::fromStdString(KeyValue).trimmed().toInt(&ok);
    return ok ? v : 0;
}

std::string TfFrEditCombo::GetValor_Texto() const { return EdCombo->text().trimmed().toStdString(); }

std::string TfFrEditCombo::ValorField(const std::string& FieldName) const
{
    // Reads the dataset's current row; KeyValue is not looked up here, so the result depends on
    // where the cursor stands.
    return DataSet->fieldByName(FieldName).asString();
}

int TfFrEditCombo::ValorFieldToInteger(const std::string& FieldName) const
{
    bool ok = false;
    int v = QString::fromStdString(ValorField(FieldName)).trimmed().toInt(&ok);
    return ok ? v : 0;
}

double TfFrEditCombo::ValorFieldToDouble(const std::string& FieldName) const
{
    bool ok = false;
    // A decimal comma is accepted: "12,5" is read as 12.5. Text that still does not parse gives 0.
    double v = QString::fromStdString(ValorField(FieldName)).trimmed().replace(',', '.').toDouble(&ok);
    return ok ? v : 0;
}

double TfFrEditCombo::ValorFieldToCurrency(const std::string& FieldName) const
{
    auto c = Currency::parse(ValorField(FieldName));
    // The dot format is tried only when the first parser rejects the text, so a text both accept
    // takes the first reading.
    if (!c) c = Currency::parseDot(ValorField(FieldName));
    return c ? c->toDouble() : 0;
}

void TfFrEditCombo::LoadNomeMunicipio(const std::string& NomeMun)
{
    // Needs a city list loaded beforehand; otherwise the current key is left as it is.
    if (!DataSet->active() || DataSet->fieldIndex("nome_municipio") < 0) return;
    DataSet->setFiltered(false);
    DataSet->setFilter("");
    // The name as the services write it ("SAO PAULO", "São Paulo"): case and accents aside.
    auto chave = [](const std::string& s) {
        return QString::fromStdString(RetiraAcentos(s)).trimmed().toUpper().toStdString();
    };
    const std::string alvo = chave(NomeMun);
    // An empty name would match a row whose own name is blank.
    if (alvo.empty()) return;
    const int nome = DataSet->fieldIndex("nome_municipio");
    // The first match wins. Without a match the key is unchanged, but the cursor is left at the
    // end.
    for (DataSet->first(); !DataSet->eof(); DataSet->next())
        if (chave(DataSet->field(nome).asString()) == alvo) {
            SetKeyValue(DataSet->fieldByName(KeyField).asString());
            return;
        }
}

void TfFrEditCombo::BtProcuraClick()
{
    try {
        // Stays -1 unless a row is really chosen, so closing the picker changes nothing.
        int id = -1;
        if (auto it = fontes().find(Listagem); it != fontes().end() && it->second.abrePicker) {
            id = it->second.abrePicker();
        } else {
            // The lookup tables of the framework: the frame's own rows in the selection list.
            TfForListSelecao* lista = nullptr;
            CriaForm(lista);
            const QString registrado = TfFrComboDataset::CaptionSelecao(Listagem);
            lista->CaptionTela = Listagem == TListagem_Paises       ? QString("Países")
                                 : Listagem == TListagem_Municipios ? QString("Municípios")
                                 : !registrado.isEmpty()            ? registrado
                                                                    : QString("Itens para Caixa de Seleção");
            lista->nbiSelec->show();
            DataSet->setFiltered(false);
            DataSet->setFilter("");
            lista->DataSourceToGridView(DataSet.get());
            auto* view = lista->fFrDbGrid->GridDBView;
            std::unique_ptr<TDBGridModelo> grade;
            // Countries and cities have their own columns. Other kinds take the set
            // CriaGradeSelecao offers, and the generic item columns when it returns none.
            if (Listagem == TListagem_Paises) grade = TDBGridModelo::Criar<TDBGridPaises>(DataSet.get(), view);
            else if (Listagem == TListagem_Municipios) grade = TDBGridModelo::Criar<TDBGridCidades>(DataSet.get(), view);
            else if (!(grade = TfFrComboDataset::CriaGradeSelecao(Listagem, DataSet.get(), view)))
                grade = TDBGridModelo::Criar<TDBGridItemsCombo>(DataSet.get(), view);
            // One row only can be picked, as the frame holds a single key.
            grade->bHabilitaCheckSelecao = true;
            grade->bHabilitaMultiSelecao = false;
            grade->MontaColunas();
            // The rows are this frame's (the cities of the state chosen now, the items of one
            // category): a filter kept with the layout from an earlier pick would hide them.
            view->limpaFiltros();
            lista->HabilitaCheckSelecao = true;
            ExibeFormModal(lista);
            // IdSelecionado counts only when the form was left by selecting.
            if (lista->Acao == acaoSelec) id = lista->IdSelecionado;
            // The column set was built on the form's view, so it goes before the form is released.
            grade.reset();
            LiberaForm(lista);
        }
        // Zero or a negative id from a picker also means no choice.
        if (id > 0) {
            Listar(Listagem, Parametro_Id);   // rows made in the picker show their names
            SetValor(std::to_string(id));
            // A row picked in the list is a choice as one picked while typing: the screen follows it
            // (the CT-e's sender brings its address and the start of the service).
            if (OnSelecionado) OnSelecionado();
            // Signal listeners run after the OnSelecionado callback, when the new key is already
            // set.
            emit selecionado();
        }
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
}

} // namespace trandor::client
