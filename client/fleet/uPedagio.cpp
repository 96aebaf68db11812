/*
 * Declares the toll record of the fleet: its editor, its list of passages and the sums between
 * them. Each passage links value per axle, axle count and total through CalculaEixos, which runs
 * when the user finishes either amount. The passage list then calls back after a change, and
 * TotalPassagens writes the sum into the toll's read-only total. A new passage starts with today's
 * date and the company's place. On saving, the toll's due date and total go to
 * PreparaParcelaUnica, followed by GravaPagamento.
 */
#include "client/fleet/uPedagio.h"

#include "client/fleet/uCustoFrota.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uFrRegional.h"
#include "client/registers/uControlCadastro.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForEditCadastro.h"
#include "client/registers/uFrListDetalhe.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "common/uFuncoes.h"

#include <QFormLayout>

namespace trandor::client {

namespace pd = platform::dataset;

// Walks the whole table, so the current row is not kept: a non-empty table is left on its last
// row. A closed table, or one without the column, gives zero.
Currency TotalPassagens(pd::Dataset& passagens)
{
    Currency soma;
    if (!passagens.active() || !passagens.findField("VALOR_TOTAL")) return soma;
    for (passagens.first(); !passagens.eof(); passagens.next())
        soma += passagens.fieldByName("VALOR_TOTAL").asCurrency();
    if (!passagens.isEmpty()) passagens.last();
    return soma;
}

// Brings the two amounts of a passage into line, starting from the one the user has just left;
// saiuDoTotal tells which. With 4 axles, 7.455 per axle gives a total of 29.82, and a typed total
// of 30.00 gives 7.50 per axle.
TValoresEixo CalculaEixos(int eixos, TValoresEixo v, bool saiuDoTotal)
{
    const Currency zero;
    // Dividing back would lose typed decimals. With 3 axles at 7.452 the product 22.356 is rounded
    // to 22.36; leaving the total unchanged keeps 7.452, where 22.36 / 3 would put 7.4533 in its
    // place. Without an axle count both amounts stay as they are.
    if (saiuDoTotal) {
        // a total that is still the product of the value typed per axle
        // (rounded as money) leaves that value as it was typed
        if (eixos > 0 && v.total != ArredondaMoeda(v.eixo * eixos)) v.eixo = v.total / Currency::fromInt(eixos);
        return v;
    }
    // with a total but no axle count there is nothing to divide by: left as it is
    if (eixos <= 0 && v.total > zero) return v;
    // A count of zero gets this far only when there is no positive total, and the product is then
    // zero.
    v.total = ArredondaMoeda(v.eixo * eixos);
    return v;
}

namespace {

using E = TEditor;
using T = TValida;

TfDmCadastro& dmPedagio() { return DmFrota("Pedagio"); }

// The axle count is the text of the chosen item, not its id: an item shown as "3" gives 3. No
// choice, or text that is not a plain number, gives 0, which CalculaEixos takes as no count.
int eixosDe(TfForEditCadastro& f)
{
    auto* fr = f.Ed<TfFrComboDataset>("FrNum_Eixos");
    if (!fr || fr->GetValorToInteger() <= 0) return 0;
    bool ok = false;
    const int n = QString::fromStdString(fr->GetValor_Texto()).trimmed().toInt(&ok);
    return ok ? n : 0;
}

// A new passage is placed where the company is: the country, state and city
// of its first address (none when it has no address).
void LocalDaEmpresa(TfForEditCadastro& f)
{
    nlohmann::json r;
    try {
        r = TProxyServidor("TfSMEmpresas").Chama("Empresas_Detalhes", {std::to_string(EmpresaId)});
    } catch (...) {
        return;   // no company read: the place stays empty
    }
    // The answer may come as a list or as a single object. nlohmann's assignment takes its
    // argument by value, so the element is copied before the list that holds it is replaced.
    if (r.is_array() && !r.empty()) r = r[0];
    // The shape is checked step by step before the first address is indexed, so an unexpected
    // answer leaves the place empty instead of failing.
    if (!r.is_object() || !r.contains("Enderecos") || !r["Enderecos"].is_array() || r["Enderecos"].empty()) return;
    const auto& end = r["Enderecos"][0];
    // An absent field or one that is not an integer, null included, gives 0.
    auto inteiro = [&end](const char* campo) -> int64_t {
        const auto it = end.find(campo);
        return it != end.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
    };
    if (inteiro("MUNICIPIOS_ID") <= 0) return;   // the empty form of a company without addresses
    if (auto* p = f.Ed<TfFrEditCombo>("FrPaises")) p->SetValor(std::to_string(inteiro("PAISES_ID")));
    // The state is set before the city because the list of cities depends on it.
    if (auto* u = f.Ed<TfFrComboDataset>("FrUnidadesFederais")) u->SetValor(Valor{inteiro("ESTADOS_ID")});
    if (auto* c = f.Ed<TfFrEditCombo>("FrCidades")) c->SetValor(std::to_string(inteiro("MUNICIPIOS_ID")));
}

const TDeclEdicao& edicaoPassagem()
{
    // Built once, on first use, and then shared; the lists that receive the reference can rely on
    // it for the life of the program.
    static const TDeclEdicao e = [] {
        TDeclEdicao e;
        e.CustomName = "PEDAGIODET";
        e.Chave = "PEDAGIO_DET_ID";
        e.Titulo = "Pedagio - Detalhamento";
        const QString g = "Dados do Pedágio";
        e.Grupos = {g};
        // Several fields may share one editor: CLIENTES_ID and CLIENTES_TXT both name
        // FrFornecedores, the first for the id and the second, in cmExibicao mode, for the text.
        // The place fields are declared Externo because their editors are made by MontaEdicao
        // below.
        e.Campos = {Cp("DATA_PEDAGIO", "Data de Passagem", E::Data, "Ed_DataPassagem", "Data de Passagem").G(g),
                    Cp("CLIENTES_ID", "Concessionária", E::Lookup, "FrFornecedores", "Concessionária").Lista(TListagem_Fornecedor).G(g),
                    Cp("CLIENTES_TXT", "Concessionária", E::Externo, "FrFornecedores").Modo(cmExibicao),
                    Cp("PAISES_ID", "Países", E::Externo, "FrPaises"),
                    Cp("PAISES_NOME", "Países", E::Externo, "FrPaises").Modo(cmExibicao),
                    Cp("UF_SIGLA", "Unidades Federais", E::Externo, "FrUnidadesFederais").Modo(cmExibicao),
                    Cp("MUNICIPIOS_ID", "Cidades", E::Externo, "FrCidades"),
                    Cp("MUNICIPIO_NOME", "Cidades", E::Externo, "FrCidades").Modo(cmExibicao),
                    Cp("NUM_EIXOS_ID", "N° Eixos", E::ComboItens, "FrNum_Eixos", "N° Eixos").Cat("VeicAssoc_Num_Eixos").G(g),
                    Cp("NUM_EIXOS_TXT", "N° Eixos", E::Externo, "FrNum_Eixos").Modo(cmExibicao),
                    Cp("VALOR_EIXO", "Valor Eixo", E::Moeda, "Ed_Valor_Eixo", "Valor por Eixo").Dec(4).G(g),
                    Cp("VALOR_TOTAL", "Valor Total", E::Moeda, "Ed_Valor_Total", "Valor Total").G(g),
                    Cp("PRACA_PEDAGIO", "Praca de Pedágio", E::Texto, "Ed_PracaPedagio", "Praça de Pedágio").Tam(80).G(g)};
        // The toll plaza has no rule, so it may stay blank; the state has none either, as only
        // country and city are listed.
        e.Regras = {V(T::Data, "DATA_PEDAGIO"),   V(T::Lookup, "CLIENTES_ID"),   V(T::Lookup, "PAISES_ID"),
                    V(T::Lookup, "MUNICIPIOS_ID"), V(T::Item, "NUM_EIXOS_ID"),   V(T::Positivo, "VALOR_EIXO"),
                    V(T::Positivo, "VALOR_TOTAL")};
        e.MontaEdicao = [](TfForEditCadastro& f) {
            auto* reg = new TfFrRegional(&f);
            f.RegistraEditor("FrRegional", reg);
            // The names must match those in the Externo fields above and in the Ed lookups, which
            // find the three parts of the regional frame by them.
            f.RegistraEditor("FrPaises", reg->FrPaises);
            f.RegistraEditor("FrUnidadesFederais", reg->FrUnidadesFederais);
            f.RegistraEditor("FrCidades", reg->FrCidades);
            // Row indexes start at zero, so the place becomes the third row of the group.
            f.Grupo("Dados do Pedágio")->insertRow(2, "Local de Ocorrência", reg);
            auto* eixo = f.Ed<TCurrencyEdit>("Ed_Valor_Eixo");
            auto* total = f.Ed<TCurrencyEdit>("Ed_Valor_Total");
            auto* form = &f;
            // The form and both editors are captured as pointers and the lambda is copied into
            // each connection, so nothing refers to this function's locals after it returns.
            auto calcula = [form, eixo, total](bool saiuDoTotal) {
                const auto r = CalculaEixos(eixosDe(*form),
                                            {Currency::fromDouble(eixo->value()), Currency::fromDouble(total->value())},
                                            saiuDoTotal);
                // Both amounts are written back whichever one was left. editingFinished answers to
                // Enter or loss of focus, not to setValue, so the two handlers do not set each
                // other off.
                eixo->setValue(r.eixo.toDouble());
                total->setValue(r.total.toDouble());
            };
            QObject::connect(eixo, &QAbstractSpinBox::editingFinished, &f, [calcula] { ExecutaProtegido([&] { calcula(false); }); });
            QObject::connect(total, &QAbstractSpinBox::editingFinished, &f, [calcula] { ExecutaProtegido([&] { calcula(true); }); });
        };
        // A passage read again shows its place: the state of its city (the cities of that state
        // listed), then the city.
        e.AoCarregar = [](TfForEditCadastro& f) {
            // Absent and null columns both read as 0, so the test below covers a passage without a
            // city as well as a table without the column.
            auto inteiro = [&f](const char* campo) -> int64_t {
                auto* c = f.Tabela->findField(campo);
                return c && !c->isNull() ? c->asInteger() : 0;
            };
            if (inteiro("MUNICIPIOS_ID") <= 0) return;
            if (auto* u = f.Ed<TfFrComboDataset>("FrUnidadesFederais")) u->SetValor(Valor{inteiro("ESTADOS_ID")});
            if (auto* c = f.Ed<TfFrEditCombo>("FrCidades")) c->SetValor(std::to_string(inteiro("MUNICIPIOS_ID")));
        };
        e.AoIncluir = [](TfForEditCadastro& f) {
            // Ties the new passage to the toll open in the main module; PEDAGIO_ID is also the key
            // that joins the detail to its master.
            f.Tabela->fieldByName("PEDAGIO_ID").setInteger(dmPedagio().IdAtual());
            if (auto* d = f.Ed<TDateEdit>("Ed_DataPassagem")) d->setDate(QDate::currentDate());
            LocalDaEmpresa(f);
        };
        return e;
    }();
    return e;
}

const TDeclGrade& gradePassagens()
{
    // The grid shows the text columns, such as CLIENTES_TXT and MUNICIPIO_NOME, in place of the
    // ids that the editor works with.
    static const TDeclGrade g{"PEDAGIODET", "PEDAGIO_DET_ID",
                              {{"DATA_PEDAGIO", "Data de Passagem", tdNenhum, ta_Centro},
                               {"CLIENTES_TXT", "Concessionária"},
                               {"PRACA_PEDAGIO", "Praça Pedagio"},
                               {"NUM_EIXOS_TXT", "N° Eixos"},
                               {"VALOR_EIXO", "Valor p/ Eixo", tdNumeroReal_3, ta_Direita},
                               {"VALOR_TOTAL", "Valor Total", tdRealMoeda, ta_Direita},
                               {"PAISES_NOME", "País"},
                               {"UF_SIGLA", "UF"},
                               {"MUNICIPIO_NOME", "Municipio"}},
                              false};
    return g;
}

} // namespace

TDeclCadastro DeclaracaoPedagio()
{
    // CustoFrota supplies the base declaration; the details, editor and grid columns below are
    // filled in on top of it.
    auto d = CustoFrota("Pedagio", "Pedagio", "ActListPedagio", "PEDAGIO_ID", "PEDAGIO");
    // the value per axle keeps its decimals (7,455): a decimal on the wire
    d.Detalhes = {{"PedagioDet", "PEDAGIO_ID", "PEDAGIO_ID", {"VALOR_EIXO"}},
                  {"Parcelamentos", "PEDAGIO_ID", "PEDAGIO_ID"}};
    auto& e = d.Edicao;
    const QString g1 = "Dados Cadastrais", g2 = "Detalhamento Passagem", g3 = "Dados Financeiros";
    e.Grupos = {g1, g2, g3};
    e.Campos = {Cp("DATA_LANCAMENTO", "Data de Passagem", E::Data, "Ed_DataPassagem", "Data de Passagem").G(g1),
                Cp("VEICULOSASSOC_ID", "Veiculos", E::Lookup, "FrVeicAssoc", "Veículos").Lista(TListagem_VeicAssoc).G(g1),
                Cp("MOTORISTAS_ID", "Motoristas", E::Lookup, "FrMotoristas", "Motoristas").Lista(TListagem_Motorista).G(g1),
                Cp("VALOR_TOTAL", "Valor Total", E::Moeda, "Ed_Valor_Total", "Valor Total").G(g1),
                Cp("DATA_VENCIMENTO", "Data de Vencimento", E::Data, "Ed_DataVencimento", "Data de Vencimento").G(g3),
                Cp("DATA_PAG", "Data de Pagamento", E::Data, "Ed_DataPag", "Data de Pagamento").G(g3),
                Cp("CONTA_PAG_ID", "Conta de Pagamento", E::Lookup, "FrConta_Pag", "Conta de Pagamento").Lista(TListagem_PlanoContas).G(g3)};
    // DATA_PAG is left out, so a toll can be saved before it is paid, while the due date is
    // required.
    e.Regras = {V(T::Data, "DATA_LANCAMENTO"),   V(T::Lookup, "VEICULOSASSOC_ID"), V(T::Lookup, "MOTORISTAS_ID"),
                V(T::Positivo, "VALOR_TOTAL"),   V(T::Data, "DATA_VENCIMENTO"),    V(T::ContaPag, "CONTA_PAG_ID")};
    e.MontaEdicao = [](TfForEditCadastro& f) {
        // The total is the sum of the passages, and a typed figure would be overwritten at the
        // next change of the list.
        if (auto* t = f.Ed<TCurrencyEdit>("Ed_Valor_Total")) t->setReadOnly(true);
        // no payment-date handler here: the account follows only the company's accounting
        if (auto* c = f.Editor("FrConta_Pag")) c->setEnabled(EmpresaHabilitaContab);
        // the passages: the toll's total follows every change of the list
        auto* lista = MontaListaFrota(f, "Detalhamento Passagem", "FrListPedagio_Det",
                                      new TfFrListDetalheFrota(&f, edicaoPassagem(), gradePassagens(), "Pedagio",
                                                               "PedagioDet", "Cancel_PedagioDet"));
        auto* total = f.Ed<TCurrencyEdit>("Ed_Valor_Total");
        // The sum is taken again from all the passages, so adding, changing and removing one need
        // no separate handling. Passages of 29.82 and 30.00 put 59.82 in the total.
        lista->AposAlterar = [total] {
            if (auto* t = dmPedagio().Detalhe("PedagioDet")) total->setValue(TotalPassagens(*t).toDouble());
        };
    };
    e.AoIncluir = [](TfForEditCadastro& f) {
        // The passage date and the due date both start as today; the payment date is not proposed.
        for (const char* n : {"Ed_DataPassagem", "Ed_DataVencimento"})
            if (auto* d = f.Ed<TDateEdit>(n)) d->setDate(QDate::currentDate());
    };
    e.AposGravarDados = [](TControlCadastro& c) {
        // The names passed are the owner key and the fields holding the due date and the total.
        // This editor mounts no list for Parcelamentos, although it is declared as a detail above.
        PreparaParcelaUnica(c, "PEDAGIO_ID", "DATA_VENCIMENTO", "VALOR_TOTAL");
        GravaPagamento(c);
        return true;
    };
    d.Grade.Colunas = {{"DATA_LANCAMENTO", "Data de Passagem", tdNenhum, ta_Centro},
                       {"VEICULOSASSOC_TXT", "Veiculo"},
                       {"MOTORISTAS_TXT", "Motorista"},
                       {"VALOR_TOTAL", "Valor Total", tdRealMoeda, ta_Direita}};
    return d;
}

} // namespace trandor::client
