/*
 * Runs the search dialog from which a manifest picks orders or invoice lines. One class serves
 * both: a TPapel constant supplies the server route, the parameter names and the field names, and
 * the rest of the code builds its strings from it. On_Create builds the widgets, then Show runs
 * the first search, builds the grid over FDMemTableDados and fills the sender and state combos
 * from the rows found, so that order matters. Each later search refills the same table, which grid
 * and combos share. Selecionar and Sair both close the dialog and leave the outcome in Acao.
 */
#include "client/freight/uSelecionaOrdens.h"

#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrCbSelecao.h"
#include "client/framework/uFrDbGrid.h"
#include "client/freight/uOrdensColeta.h"
#include "client/registers/uDBGridCadastro.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"
#include "client/shell/uTrataErros.h"
#include "common/Currency.h"
#include "platform/dataset/JsonCodec.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace trandor::client {

namespace pd = platform::dataset;

namespace {

constexpr const char* kMsgFiltro =
    "Não foi possível localizar os dados do filtro de ordens de coleta. \rEntre em contato com a Quorvel Sistemas.";


// The order register's first eight columns, then the sender's address.
const TDeclGrade& gradeOrdens()
{
    // The lambda runs on the first call and later calls return the same object. The register's
    // columns are copied, so the ones added here do not reach it. It must have at least eight
    // columns for the range to be valid, and a change in their order there changes what this
    // dialog shows.
    static const TDeclGrade g = [] {
        const auto& base = GradeOrdColeta().Colunas;
        TDeclGrade g{"ORDCOLETA_FILTRO", "ORDCOLETA_ID", {base.begin(), base.begin() + 8}};
        g.Colunas.insert(g.Colunas.end(), {{"CEP_REMETENTE", "CEP"},
                                           {"BAIRRO_REMETENTE", "Bairro"},
                                           {"LOGRADOURO_REMETENTE", "Logradouro"},
                                           {"UF_REMETENTE_TXT", "UF"},
                                           {"MUNICIPIOS_REMETENTE_TXT", "Município"},
                                           {"TEMPO_PERMANENCIA_TXT", "Permanência Coleta"}});
        return g;
    }();
    return g;
}

const TDeclGrade& gradeLinhas()
{
    // Columns given as just a field and a caption take the declaration's default type and
    // alignment. The address fields carry the DESTINATARIO suffix, where gradeOrdens has
    // REMETENTE.
    static const TDeclGrade g{"ORDCOLETA_DET_FILTRO", "ORDCOLETA_DET_ID",
                              {{"DATA", "Data", tdNenhum, ta_Centro},
                               {"DESTINATARIO_TXT", "Destinatário"},
                               {"ITEMSCOMBO_TIPO_CARR_TXT", "Tipo Carga"},
                               {"NUMERO_NF", "Número NF"},
                               {"CHAVE_ACESSO", "Chave de Acesso", tdNenhum, ta_Centro},
                               {"VALOR_NF", "R$ Valor NF", tdRealMoeda, ta_Direita},
                               {"PESO", "Peso", tdRealMoeda, ta_Direita},
                               {"VOLUMES", "Volumes", tdRealMoeda, ta_Direita},
                               {"COMPRIMENTO", "Comprimento", tdRealMoeda, ta_Direita},
                               {"LARGURA", "Largura", tdRealMoeda, ta_Direita},
                               {"ALTURA", "Altura", tdRealMoeda, ta_Direita},
                               {"PESO_CUBADO", "Peso Cubado", tdRealMoeda, ta_Direita},
                               {"MT_CUBICOS", "M3", tdRealMoeda, ta_Direita},
                               {"CEP_DESTINATARIO", "CEP"},
                               {"BAIRRO_DESTINATARIO", "Bairro"},
                               {"LOGRADOURO_DESTINATARIO", "Logradouro"},
                               {"UF_DESTINATARIO_TXT", "UF"},
                               {"MUNICIPIOS_DESTINATARIO_TXT", "Município"},
                               {"TEMPO_PERMANENCIA_TXT", "Permanência Entrega"}},
                              false};
    return g;
}

// The strings follow the field order of TPapel: the two route parts, the number field read from
// the caller's list, the query name of the party filter, then the field-name pieces for the
// combos. Here the route is TfSMOrdColeta_Saida/Filtrar_OrdColeta_Saida and prefixo makes
// UF_REMETENTE_ID. Show tells the two roles apart by the address of this object, so a copy of it
// would get the invoice-line grid.
const TfForSeleciona_OrdColeta::TPapel kOrdens{"TfSMOrdColeta_Saida", "Filtrar_OrdColeta_Saida", "NUMERO",
                                               "lJARemetente", "REMETENTE", "REMETENTE"};
// The dialog keeps a reference to its role, not a copy, so both constants must outlive every
// dialog; at namespace scope they do.
const TfForSeleciona_OrdColeta::TPapel kLinhas{"TfSMOrdColeta_Entrega", "Filtrar_OrdColeta_Entrega", "NUMERO_NF",
                                               "lJADestinatario", "DESTINATARIO", "DESTINATARIO"};

// A combo's array, "N" when its text is empty.
std::string arrayOuN(const TfFrComboDataset_Filtro* c)
{
    const std::string t = c->GetJSON_Selecionados().dump();
    return QString::fromStdString(t).trimmed().isEmpty() ? "N" : t;
}

std::string textoOuN(const QString& t)
{
    // Blanks alone count as empty, so "   " becomes "N", while " Centro " becomes "Centro". Spaces
    // inside the text stay.
    const QString a = t.trimmed();
    return a.isEmpty() ? "N" : a.toStdString();
}

void configuraCombo(TfFrComboDataset_Filtro* c, const std::string& exibe, const std::string& chave)
{
    c->CampoExibicao = exibe;
    c->CampoChavePrimaria = chave;
}

} // namespace

TfForSeleciona_OrdColeta::TfForSeleciona_OrdColeta(QWidget* parent) : TfForSeleciona_OrdColeta(kOrdens, parent) {}

TfForSeleciona_OrdColeta::TfForSeleciona_OrdColeta(const TPapel& papel, QWidget* parent)
    : TfForPnOpcoes(parent), Papel(papel)
{
    // Called in the body, when Papel is already bound, because On_Create reads it. For the derived
    // dialog this still runs inside its base constructor, so a virtual call made from here stops
    // at the overrides of this class; an On_Create added to TfForSeleciona_OrdColeta_Det would not
    // be reached.
    Criado();
}

TfForSeleciona_OrdColeta::~TfForSeleciona_OrdColeta()
{
    // the grid lets go of the result before the table goes
    grid_.reset();
    // Child widgets are deleted by the QWidget base destructor, after the members of this class
    // are gone. The view therefore outlives this object's hold on FDMemTableDados and must drop
    // its pointer first. The test covers a dialog whose grid frame was never created.
    if (fFrDbGrid) fFrDbGrid->GridDBView->setDataset(nullptr);
}

TfForSeleciona_OrdColeta_Det::TfForSeleciona_OrdColeta_Det(QWidget* parent)
    : TfForSeleciona_OrdColeta(kLinhas, parent)
{
}

void TfForSeleciona_OrdColeta::On_Create()
{
    TfForPnOpcoes::On_Create();
    FDMemTableDados = std::make_shared<pd::Dataset>();
    auto* grupo = new QGroupBox("Filtrar por:", this);
    auto* form = new QFormLayout(grupo);
    // Creates a combo, names it and adds its form row; linha does the same for a widget that
    // already exists and returns it with its own type, so the result can go straight into the
    // typed member.
    auto combo = [&](const char* nome, const char* rotulo) {
        auto* c = new TfFrComboDataset_Filtro(this);
        c->setObjectName(nome);
        form->addRow(rotulo, c);
        return c;
    };
    Fr_Remetente = combo("Fr_Remetente", "Remetente");
    Fr_UnidFederal = combo("Fr_UnidFederal", "UF");
    Fr_Municipio = combo("Fr_Municipio", "Município");
    auto linha = [&](auto* w, const char* nome, const char* rotulo) {
        w->setObjectName(nome);
        form->addRow(rotulo, w);
        return w;
    };
    edLogradouro = linha(new QLineEdit(this), "edLogradouro", "Endereco");
    edCEP = linha(new TMaskEdit(this), "edCEP", "CEP");
    edCEP->SetEditMask("!99999;0; ");
    edBairro = linha(new QLineEdit(this), "edBairro", "Bairro");
    Ed_M3 = linha(new TCurrencyEdit(this), "Ed_M3", "M³ até:");
    Ed_Peso = linha(new TCurrencyEdit(this), "Ed_Peso", "Peso até:");
    Ed_TipoCarga = linha(new QLineEdit(this), "Ed_TipoCarga", "Tipo Carga");
    // Weight and volume are limits set by the caller, so the user sees them but cannot edit them;
    // Ed_TipoCarga below is locked for the same reason. The casts give the list one element type,
    // since both edits are handled through their common base.
    for (QAbstractSpinBox* e : {static_cast<QAbstractSpinBox*>(Ed_M3), static_cast<QAbstractSpinBox*>(Ed_Peso)}) {
        e->setReadOnly(true);
        e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    Ed_M3->setDecimals(2);
    Ed_Peso->setDecimals(2);
    Ed_TipoCarga->setReadOnly(true);
    auto* filtrar = new QPushButton("Filtrar", this);
    filtrar->setObjectName("Bt_Filtrar");
    form->addRow(filtrar);
    // An exception must not leave a Qt slot, so the handlers connected here run through
    // ExecutaProtegido.
    connect(filtrar, &QPushButton::clicked, this, [this] { ExecutaProtegido([this] { Filtrar(); }); });
    LayoutControlGroup_Root->addWidget(grupo);
    auto* resultado = new QGroupBox("Ordens de Coleta", this);
    auto* vl = new QVBoxLayout(resultado);
    fFrDbGrid = new TfFrDbGrid(this);
    fFrDbGrid->setObjectName("fFrDbGrid");
    vl->addWidget(fFrDbGrid);
    LayoutControlGroup_Root->addWidget(resultado, 1);
    nbiSelecionar = NavBar->NovoItem("nbiSelecionar", "Selecionar");
    nbgOpcoes->Link(nbiSelecionar);
    nbgOpcoes->Link(nbiSair);
    Liga(nbiSelecionar, [this] { Selecionar(); });
    Liga(nbiSair, [this] { Sair(); });
    // Each change of state rebuilds the city list, including a change made by code, because
    // currentIndexChanged is not limited to user action.
    connect(Fr_UnidFederal->cbDataSet, &QComboBox::currentIndexChanged, this,
            [this] { ExecutaProtegido([this] { Fr_MunicipiocbDataSetEnter(); }); });
    connect(Fr_UnidFederal->BtEdicao, &QToolButton::clicked, this,
            [this] { ExecutaProtegido([this] { Fr_UnidFederalBtEdicaoClick(); }); });
    // Field names are put together from the role. With kLinhas the combo Fr_Remetente shows
    // DESTINATARIO_TXT and is keyed by DESTINATARIO_ID, and the state combo uses
    // UF_DESTINATARIO_TXT and UF_DESTINATARIO_ID. The server's rows must carry these fields.
    const std::string p = Papel.prefixo;
    configuraCombo(Fr_Remetente, std::string(Papel.parte) + "_TXT", std::string(Papel.parte) + "_ID");
    configuraCombo(Fr_UnidFederal, "UF_" + p + "_TXT", "UF_" + p + "_ID");
    configuraCombo(Fr_Municipio, "MUNICIPIOS_" + p + "_TXT", "MUNICIPIOS_" + p + "_ID");
    resize(1000, 640);
}

void TfForSeleciona_OrdColeta::Show()
{
    TfForPnOpcoes::Show();
    setWindowTitle("Pesquisa de Ordens de Coleta");
    // The search comes first because the grid and both combos below are built from its rows.
    FiltrarOrdColeta();
    // On_Close drops the grid, so a dialog shown again builds a new one over the same table; a
    // second Show without a close keeps the existing one.
    if (!grid_)
        grid_ = CriaGradeCadastro(&Papel == &kOrdens ? gradeOrdens() : gradeLinhas(), FDMemTableDados.get(),
                                  fFrDbGrid->GridDBView, true, true);
    // Filled here and not in FiltrarOrdColeta, so pressing "Filtrar" does not refill the choices
    // from the narrowed result.
    Fr_Remetente->Listar_Filtros(FDMemTableDados.get());
    Fr_UnidFederal->Listar_Filtros(FDMemTableDados.get());
}

void TfForSeleciona_OrdColeta::On_Close()
{
    grid_.reset();
    TfForPnOpcoes::On_Close();
}

void TfForSeleciona_OrdColeta::Sair()
{
    // Set before closing, so the outcome is already in place when the close code runs; Selecionar
    // keeps the same order with AcaoSel.
    Acao = AcaoSair;
    Fechar();
}

void TfForSeleciona_OrdColeta::Selecionar()
{
    // Nothing marked: said, and the dialog stays for the choice.
    if (!PossuiRegistroSelecionado()) {
        MensagemAviso("Nenhum registro selecionado.");
        return;
    }
    Acao = AcaoSel;
    Fechar();
}

bool TfForSeleciona_OrdColeta::PossuiRegistroSelecionado() const { return !fFrDbGrid->IdSelec().empty(); }

std::string TfForSeleciona_OrdColeta::ParametrosFiltro() const
{
    // 0: the numbers already on the manifest, as text
    auto numeros = nlohmann::json::array();
    if (Chamador && Chamador->active() && Chamador->findField(Papel.campoNumero)) {
        // The loop moves the cursor of the caller's own list, so the current record is noted here
        // and restored afterwards. Rows numbered 12 and 15 in an order list give
        // [{"NUMERO":"12"},{"NUMERO":"15"}]; without a caller, an open list or that field, the
        // array stays [].
        const int marca = Chamador->recNo();
        for (Chamador->first(); !Chamador->eof(); Chamador->next())
            numeros.push_back(
                {{Papel.campoNumero, std::to_string(Chamador->fieldByName(Papel.campoNumero).asInteger())}});
        if (marca > 0) Chamador->setRecNo(marca);
    }
    QString cep = edCEP->text();
    // Leaves just the digits, so mask blanks and separators are not sent. An untouched field ends
    // up empty and goes out as "N".
    cep.remove(QRegularExpression("[^0-9]"));
    // Keep this order when changing the list, since the search takes its parameters by position.
    // An unused text filter still sends "N" and is not left out, which keeps the later ones in
    // place.
    const std::pair<std::string, std::string> p[] = {
        {"lJAOrdColeta", numeros.dump()},
        {Papel.parametroParte, arrayOuN(Fr_Remetente)},
        {"lJAUnidFederal", arrayOuN(Fr_UnidFederal)},
        {"lJAMunicipio", arrayOuN(Fr_Municipio)},
        {"lJAEndereco", textoOuN(edLogradouro->text())},
        {"lJACep", textoOuN(cep)},
        {"lJABairro", textoOuN(edBairro->text())},
        {"lJAPeso", Currency::fromDouble(Ed_Peso->value()).format(2, ',')},
        {"lJAMtCubico", Currency::fromDouble(Ed_M3->value()).format(2, ',')},
        {"lJATipoCarr", std::to_string(TipoCargaTag)},
    };
    std::string q;
    // Values are escaped one by one before joining, so an "&" or "=" typed in a filter cannot
    // split the query string. The separator goes before each pair except the first.
    for (const auto& [nome, valor] : p) q += (q.empty() ? "" : "&") + nome + "=" + EscapaSegmento(valor);
    return q;
}

void TfForSeleciona_OrdColeta::FiltrarOrdColeta()
{
    try {
        // Old rows go before the request, so a failed search does not leave the previous result on
        // screen as if it matched the new filters.
        if (FDMemTableDados->active()) FDMemTableDados->emptyDataset();
        const std::string url = URLServidor + Papel.classe + "/" + Papel.metodo + "/" + std::to_string(EmpresaId) +
                                "?" + ParametrosFiltro();
        const auto r = EnviaRequisicao("GET", url, "", RestUsuario, RestSenha, 25000);
        // The server's own message is preferred; the transport error is used when there is none.
        if (!r.ok()) throw std::runtime_error(MensagemDoServidor(r).empty() ? r.erro : MensagemDoServidor(r));
        // With exceptions turned off, malformed text gives a discarded value, which is not an
        // array. Bad JSON and a valid answer of another shape thus end in the same error below.
        const auto j = nlohmann::ordered_json::parse(r.corpo, nullptr, false);
        if (!j.is_array()) throw std::runtime_error("resposta sem lista");
        FDMemTableDados->disableControls();
        try {
            pd::fromJsonValue(*FDMemTableDados, j);
            DescartaLinhaVazia(*FDMemTableDados);   // "nothing found" comes as one empty row
        } catch (...) {
            // Controls must be enabled again on failure too, or the views on this table would stay
            // frozen after a bad answer. The rethrow hands the error to the outer handler.
            FDMemTableDados->enableControls();
            throw;
        }
        FDMemTableDados->enableControls();
    } catch (...) {
        TrataErro(kMsgFiltro, std::current_exception());
    }
}

void TfForSeleciona_OrdColeta::Fr_MunicipiocbDataSetEnter()
{
    try {
        Fr_Municipio->cbDataSet->clear();
        const int uf = Fr_UnidFederal->GetValorToInteger();
        // No state chosen: the city list has just been cleared and stays empty.
        if (uf <= 0) return;
        // the cities of the chosen state among the rows of the first search
        auto& origem = *Fr_UnidFederal->DataSetMaster;
        // Rows of other states are deleted from a copy, because the source rows also serve the
        // state combo and the next choice of state.
        auto copia = std::make_shared<pd::Dataset>();
        copia->copyFrom(origem, true);
        const std::string chave = Fr_UnidFederal->CampoChavePrimaria;
        // The cursor advances just when a row is kept; after deleteRow the following row takes its
        // place, and a next() there would skip it. For states 35, 31, 35 and a choice of 35, the
        // middle row goes and two remain.
        for (copia->first(); !copia->eof();) {
            if (copia->fieldByName(chave).asInteger() != uf) copia->deleteRow();
            else copia->next();
        }
        Fr_Municipio->DataSetMaster->clearFields();
        Fr_Municipio->Listar_Filtros(copia.get());
        // Listar_Filtros received a bare pointer, so the member keeps the copy alive after this
        // method returns. Assigning it last also keeps the previous copy until the combo has been
        // filled from the new one.
        cidades_ = copia;
    } catch (...) {
        TrataErro("Erro ao filtrar campos", std::current_exception());
    }
}

void TfForSeleciona_OrdColeta::Fr_UnidFederalBtEdicaoClick()
{
    Fr_UnidFederal->LimparCampo();
    // A city belongs to the state just cleared, so both its value and its list go too.
    Fr_Municipio->LimparCampo();
    Fr_Municipio->cbDataSet->clear();
}

} // namespace trandor::client
