// The vehicles register ("Veículos Associados"): identification, make and
// model data, capacities, classifications and, for an outside-owned
// vehicle, the owner's identification.
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrPessoa_J_F.h"
#include "client/registers/uCadastros.h"
#include "client/registers/uControlCadastro.h"
#include "client/registers/uForEditCadastro.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace trandor::client {

namespace {

using E = TEditor;
using R = TTipoRegra;

const char* const kVeiculo = "Informações sobre o veículo";
const char* const kOutras = "Outras informações";
const char* const kProprietario = "Proprietário";

// The owner block, enabled exactly while the property kind shows "Terceiro";
// leaving it clears the owner's type, document, names, state and registrations
// (the chartering term and the state registration number keep their text).
void trocaProprietario(TfForEditCadastro& f)
{
    auto* kind = f.Ed<TfFrComboDataset>("FrTipoPropVeic");
    const bool terceiro = kind && kind->cbDataSet->currentText() == "Terceiro";
    for (const char* nome : {"FrTipoPessoa", "FrUfProp", "edPropInsEst", "edPropRNTC", "EdNroRegEstadual", "EdTaf"})
        if (auto* w = f.Editor(nome)) w->setEnabled(terceiro);
    if (terceiro) return;
    f.Ed<QComboBox>("cbTipoPessoa")->setCurrentIndex(-1);
    for (const char* nome : {"edCNPJ", "edNome", "edNomeFan", "edPropInsEst", "edPropRNTC"})
        f.Ed<QLineEdit>(nome)->clear();
    f.Ed<TfFrComboDataset>("FrUfProp")->LimparCampo();
}

void montaVeiculo(TfForEditCadastro& f)
{
    f.Ed<QSpinBox>("EdCodInterno")->setMinimum(1);
    auto* pessoa = new TfFrPessoa_J_F(&f);
    pessoa->setObjectName("FrTipoPessoa");
    auto* grupo = f.Grupo(kProprietario);
    grupo->insertRow(0, pessoa);
    f.RegistraEditor("FrTipoPessoa", pessoa);
    f.RegistraEditor("cbTipoPessoa", pessoa->cbTipoPessoa);
    f.RegistraEditor("edCNPJ", pessoa->edCNPJ);
    f.RegistraEditor("edNome", pessoa->edNome);
    f.RegistraEditor("edNomeFan", pessoa->edNomeFan);
    auto* kind = f.Ed<TfFrComboDataset>("FrTipoPropVeic");
    QObject::connect(kind->cbDataSet, &QComboBox::currentTextChanged, &f, [&f] { trocaProprietario(f); });
    trocaProprietario(f);
}

// Step 8: an outside-owned vehicle ("T" in the property kind's code) needs its owner.
bool proprietario(TControlCadastro& c)
{
    const int kind = c.B("ITEMSCOMBO_TIPO_PROP_VEIC")->CtrlValueToInt();
    auto& itens = DmItemsCombo();
    if (!itens.Localiza(kind)) return true;
    auto* legenda = itens.FDMemTableItemsCombo->findField("CTE_LEGENDA");
    if (!legenda || legenda->asString() != "T") return true;
    auto& v = *c.Validador;
    return v.ValidaCpfCnpj(c.TipoPessoa) && v.ValidaNome(c.B("NOME")) && v.ValidaTextoEssencial(c.B("RNTRC")) &&
           v.ValidaLengthMin(c.B("RNTRC"), 8, true);
}

TDeclCadastro veiculos()
{
    TDeclCadastro d;
    d.Stem = "VeiculosAssoc";
    d.Classe = "TfSMVeiculosAssoc";
    d.Recurso = "VeiculosAssoc";
    d.Titulo = "Veículos Associados";
    d.Acao = "ActListVeiculosAssoc";
    d.Listagem = TListagem_VeicAssoc;
    d.PorEmpresa = true;
    d.Tabela = "VEICULOSASSOC";
    d.Decimais = {"CAPAC_KG_MARGEM", "CAPAC_M3_MARGEM"};
    d.PropoeCodigo = true;
    auto& e = d.Edicao;
    e.CustomName = "VEICULOSASSOC";
    e.Chave = "VEICULOSASSOC_ID";
    e.Titulo = d.Titulo;
    e.Grupos = {"Dados", kVeiculo, kOutras, kProprietario, "Observações"};
    auto num = [](TCampo c) {
        c.G(kOutras);
        return c;
    };
    e.Campos = {
        Cp("ID_INTERNO", "Código", E::Spin, "EdCodInterno", "Código"),
        Cp("DESCRICAO", "Descrição do Veículo", E::Texto, "memo_DescricaoVeic", "Descrição").Tam(90),
        Cp("PLACA", "Placa", E::Mascara, "edPlaca", "Placa").Mask("!LLL-9A99;0; ").G(kVeiculo),
        Cp("RENAVAM", "RENAVAM", E::Mascara, "edRenavam", "Renavam").Mask("!99999999999;0; ").G(kVeiculo),
        Cp("CHASSI", "Chassi", E::Texto, "EdChassi", "Chassi").Tam(50).G(kVeiculo),
        Cp("ANO_FABRIC", "Ano de Fabricação", E::Spin, "EdAnoFabric", "Ano Fabricação").G(kVeiculo),
        Cp("ANO_MODELO", "Ano Modelo", E::Spin, "EdAnoModelo", "Ano Modelo").G(kVeiculo),
        Cp("MARCA", "Marca", E::Texto, "EdMarca", "Marca").Tam(80).G(kVeiculo),
        Cp("MODELO", "Modelo", E::Texto, "EdModelo", "Modelo").Tam(80).G(kVeiculo),
        Cp("COMBUSTIVEIS_ID", "Combustível", E::Lookup, "FrCombustivel", "Combustível")
            .Lista(TListagem_Combustiveis)
            .G(kVeiculo),
        Cp("COR", "Cor", E::Texto, "EdCor", "Cor").Tam(80).G(kVeiculo),
        Cp("CAPACIDADE", "Capacidade", E::Texto, "EdCapacidade", "Capacidade").Tam(20).G(kVeiculo),
        Cp("CATEGORIA", "Categoria", E::Texto, "EdCategoria", "Categoria").Tam(30).G(kVeiculo),
        Cp("CILINDRADA", "Cilindradas", E::Texto, "EdCilindrada", "Cilindrada").Tam(20).G(kVeiculo),
        Cp("ALIENACAO_ID", "Alienação", E::ComboItens, "FrAlienacao", "Alienado?").Cat("Boolean1").G(kVeiculo),
        Cp("MOTORISTAS_ID", "Motoristas", E::Lookup, "FrMotoristas", "Motorista")
            .Lista(TListagem_Motorista)
            .G(kVeiculo),
        Cp("CENTRO_CUSTO_ID", "Centro de Custos", E::Lookup, "FrCentro_Custos", "Centro de Custos")
            .Lista(TListagem_Centro_Custo)
            .G(kVeiculo),
        num(Cp("ITEMSCOMBO_TIPO_PROP", "Tipo de proprietário", E::ComboItens, "FrTipoProp", "Tipo de Proprietário")
                .Cat("VeicAssoc_TipoProp")),
        num(Cp("ITEMSCOMBO_TIPO_PROP_VEIC", "Tipo de propriedade do veículo", E::ComboItens, "FrTipoPropVeic",
               "Tipo de Propriedade")
                .Cat("VeicAssoc_TipoPropVeic")),
        num(Cp("ESTADOS_ID_LICEN", "UF da licença do veículo", E::ComboItens, "FrUfLicen", "UF da Licença")
                .Cat(kCategoriaUF)),
        num(Cp("ITEMSCOMBO_TIPO_VEIC", "Tipo do veículo", E::ComboItens, "FrTipoVeiculo", "Tipo de Veículo")
                .Cat("VeicAssoc_TipoVeic")),
        num(Cp("ITEMSCOMBO_TIPO_RODA", "Tipo de rodado", E::ComboItens, "FrTipoRodado", "Tipo de Rodado")
                .Cat("VeicAssoc_TipoRodado")),
        num(Cp("ITEMSCOMBO_TIPO_CARR", "Tipo de carroceria", E::ComboItens, "FrTipoCarroceria", "Tipo de Carroceria")
                .Cat("VeicAssoc_TipoCarroceria")),
        num(Cp("NUM_EIXOS_ID", "N° Eixos", E::ComboItens, "FrNum_Eixos", "Eixos").Cat("VeicAssoc_Num_Eixos")),
        num(Cp("TARA", "Tara", E::Texto, "edTaraKg", "Tara").Tam(6)),
        num(Cp("CAPAC_KG", "Capacidade em Kg", E::Texto, "edCapacKg", "Capacidade/KG").Tam(6)),
        num(Cp("CAPAC_KG_MARGEM", "Capacidade em Kg - % Seg", E::Moeda, "edCapacKg_Margem", "KG Margem Quebra").Dec(4)),
        num(Cp("CAPAC_M3", "Capacidade em M3", E::Texto, "edCapacM3", "Capacidade/M3").Tam(3)),
        num(Cp("CAPAC_M3_MARGEM", "Capacidade em M3 - % Seg", E::Moeda, "edCapacM3_Margem", "M3 Margem Quebra").Dec(4)),
        Cp("TIPO_PESSOA", "Tipo de Pessoa", E::Externo, "cbTipoPessoa").Modo(cmCb_TipoPessoa),
        Cp("NOME", "Nome do proprietário", E::Externo, "edNome"),
        Cp("NOMEFAN", "Nome Fantasia do proprietário", E::Externo, "edNomeFan"),
        Cp("ESTADOS_ID_PROP", "UF do proprietário", E::ComboItens, "FrUfProp", "UF do Proprietário")
            .Cat(kCategoriaUF)
            .G(kProprietario),
        Cp("INSC_ESTADUAL", "Inscrição Estadual", E::Texto, "edPropInsEst", "Inscrição Estadual")
            .Tam(14)
            .G(kProprietario),
        Cp("TAF_VEICULO", "Termo de Autorização de Fretamento - TAF", E::Texto, "EdTaf", "Termo de Aut. de Fretamento")
            .Tam(8)
            .G(kProprietario),
        Cp("NREG_ESTADUAL", "Número do Registro Estadual", E::Texto, "EdNroRegEstadual", "Número do Registro Estadual")
            .Tam(8)
            .G(kProprietario),
        Cp("RNTRC", "RNTRC", E::Texto, "edPropRNTC", "RNTRC").Tam(8).G(kProprietario),
        Cp("OBSERVACAO", "Observação", E::Memo, "MemoObservacao").G("Observações")};
    e.Regras = {{R::ValorPositivo, "ID_INTERNO"},
                {R::Nome, "DESCRICAO"},
                {R::Placa, "PLACA"},
                {R::TextoEssencial, "RENAVAM"},
                {R::ItemCombo, "ITEMSCOMBO_TIPO_CARR"},
                {R::ItemCombo, "ITEMSCOMBO_TIPO_RODA"},
                {R::ItemCombo, "ITEMSCOMBO_TIPO_VEIC"},
                {R::ValorPositivo, "TARA"},
                {R::ValorPositivo, "CAPAC_KG"},
                {R::ValorPositivo, "CAPAC_M3"},
                {R::ItemCombo, "ITEMSCOMBO_TIPO_PROP"},
                {R::Funcao, "", 0, "", proprietario}};
    e.MontaEdicao = montaVeiculo;
    const auto dir = ta_Direita;
    d.Grade = {"VEICULOSASSOC", "VEICULOSASSOC_ID",
               {{"ID_INTERNO", "Código", tdNenhum, dir},
                {"PLACA", "Placa"},
                {"RENAVAM", "RENAVAM"},
                {"DESCRICAO", "Descrição do veículo"},
                {"CHASSI", "Chassi"},
                {"MARCA", "Marca"},
                {"MODELO", "Modelo"},
                {"COR", "Cor"},
                {"CATEGORIA", "Categoria"},
                {"CAPACIDADE", "Capacidade", tdNenhum, dir},
                {"Potencia", "Potencia", tdNenhum, dir},
                {"CILINDRADA", "Cilindradas", tdNenhum, dir},
                {"TARA", "Tara", tdNenhum, dir},
                {"CAPAC_KG", "Capacidade em Kg", tdNenhum, dir},
                {"CAPAC_M3", "Capacidade em M3", tdNenhum, dir},
                {"ANO_FABRIC", "Ano de Fabricação", tdNenhum, dir},
                {"ANO_MODELO", "Ano Modelo", tdNenhum, dir},
                {"OBSERVACAO", "Observação"},
                {"RNTRC", "RNTRC"},
                {"NOME", "Nome do proprietário"},
                {"NOMEFAN", "Nome Fantasia do proprietário"},
                {"INSC_ESTADUAL", "Inscrição Estadual"},
                {"TAF_VEICULO", "Termo de Autorização de Fretamento - TAF"},
                {"NREG_ESTADUAL", "Número do Registro Estadual"}}};
    return d;
}

} // namespace

void DeclaraCadastrosVeiculos(std::vector<const TDeclCadastro*>& r)
{
    static const TDeclCadastro v = veiculos();
    r.push_back(&v);
}

} // namespace trandor::client
