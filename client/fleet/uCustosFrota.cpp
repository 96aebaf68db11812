// The fleet kinds, each a declaration of the fleet-cost family: fuel,
// licensing, insurance, fines, tyre changes, oil changes, revisions,
// maintenance and trip control (tolls: uPedagio).
#include "client/fleet/uCustoFrota.h"
#include "client/fleet/uParcelamentos.h"
#include "client/fleet/uPedagio.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrDataIniFin.h"
#include "client/framework/uFrRegional.h"
#include "client/registers/uControlCadastro.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForEditCadastro.h"

#include <QDateTime>
#include <QFormLayout>

#include <map>

namespace trandor::client {

namespace {

using E = TEditor;
using T = TValida;

// The editor's name varies between kinds ("FrVeiculoAssoc" or "FrVeiculos") and has to be repeated
// in the kind's LigaVeiculo or montaParcelado call. The column must stay VEICULOSASSOC_ID, because
// the odometer rule fetches the vehicle by it.
TCampo veiculo(const std::string& ed) { return Cp("VEICULOSASSOC_ID", "Veiculos", E::Lookup, ed, "Veículos").Lista(TListagem_VeicAssoc); }
TCampo motorista(const std::string& ed) { return Cp("MOTORISTAS_ID", "Motoristas", E::Lookup, ed, "Motoristas").Lista(TListagem_Motorista); }
// The licensing body, the insurer and the fining authority are all stored as suppliers: only the
// caption and label change, while the column FORNECEDOR_ID and the editor "FrFornecedores" stay
// the same. That is why regrasCabecalho can check them all with one rule.
TCampo fornecedor(const QString& caption, const QString& rotulo)
{
    return Cp("FORNECEDOR_ID", caption, E::Lookup, "FrFornecedores", rotulo).Lista(TListagem_Fornecedor);
}
// The editor name is the one the kinds pass as `centroCusto` in their vehicle proposals; renaming
// it here alone would silently end the proposal, since LigaVeiculo skips an editor it cannot find.
TCampo centroCusto() { return Cp("CENTRO_CUSTO_ID", "Centro de Custos", E::Lookup, "FrCentro_Custos", "Centro de Custos").Lista(TListagem_Centro_Custo); }
// LigaPagamento finds this editor by "Ed_DataPag", and GravaPagamento and PreparaParcelaUnica find
// its control by DATA_PAG. Both names are therefore fixed for every kind that has a payment.
TCampo dataPag() { return Cp("DATA_PAG", "Data de Pagamento", E::Data, "Ed_DataPag", "Data de Pagamento"); }
// The name "FrConta_Pag" is fixed as well: without it LigaPagamento returns at once, and the
// account would be neither disabled nor cleared when there is no payment date.
TCampo contaPag() { return Cp("CONTA_PAG_ID", "Conta de Pagamento", E::Lookup, "FrConta_Pag", "Conta de Pagamento").Lista(TListagem_PlanoContas); }
TCampo condPag(const QString& caption) { return Cp("CONDPAG_ID", caption, E::Lookup, "FrCondPag", "Condição de Pagamento").Lista(TListagem_CondPag); }
// Only the column differs between kinds: insurance stores the count in QTD_PARC, the other
// instalment kinds in QTD_PARCELAS. The editor name "edQtdParc" is shared because
// TravaValoresPagos disables it by that name.
TCampo qtdParcelas(const std::string& campo) { return Cp(campo, "Qtd. Parcelas", E::Spin, "edQtdParc", "Quant. Parcelas"); }
TCampo data(const std::string& campo, const QString& caption, const std::string& ed, const QString& rotulo)
{
    return Cp(campo, caption, E::Data, ed, rotulo);
}

// Called from the AoIncluir steps only, so the dates of a stored record are not replaced by
// today's. A name that is not a date editor of the form is skipped.
void hoje(TfForEditCadastro& f, std::initializer_list<const char*> editores)
{
    for (const char* n : editores)
        if (auto* d = f.Ed<TDateEdit>(n)) d->setDate(QDate::currentDate());
}

// A time editor placed in a group (the engine has none of its own).
void horario(TfForEditCadastro& f, const std::string& nome, const QString& grupo, const QString& rotulo)
{
    auto* t = new TTimeEdit(&f);
    t->setDisplayFormat("hh:mm");
    // Registering the editor under this name is what lets `agora` find it. It has to be the same
    // name that the kind's E::Externo field gives, for example "edHoraOcor" for HORA_OCORRENCIA.
    f.RegistraEditor(nome, t);
    f.Grupo(grupo)->addRow(rotulo, t);
}

// Works only on editors that `horario` has already placed, so a kind calls `horario` in
// MontaEdicao and this function in AoIncluir.
void agora(TfForEditCadastro& f, std::initializer_list<const char*> editores)
{
    for (const char* n : editores)
        if (auto* t = f.Ed<TTimeEdit>(n)) t->setTime(QTime::currentTime());
}

// The kinds paid at once: the single instalment, then the payment fields.
std::function<bool(TControlCadastro&)> parcelaUnica(std::string chave, std::string venc, std::string valor)
{
    // The three names are captured by value because the function is kept in the declaration.
    // `venc` and `valor` are column names whose controls are read at that moment, so the
    // instalment follows what the editors show. The step itself reports no failure: it returns
    // true in every case.
    return [chave, venc, valor](TControlCadastro& c) {
        PreparaParcelaUnica(c, chave, venc, valor);
        GravaPagamento(c);
        return true;
    };
}

// For the kinds that have an instalment list: their "Parcelamentos" rows are left as they are, and
// only an unused payment date and account are set to null.
bool soPagamento(TControlCadastro& c)
{
    GravaPagamento(c);
    return true;
}

// The first fields of the workshop kinds (tyres, oil, revisions,
// maintenance): their date, then vehicle, driver, supplier and cost centre.
std::vector<TCampo> cabecalho(TCampo dataDoCusto, const QString& g)
{
    // The vehicle and driver editors are named "FrVeiculoAssoc" and "FrMotoristas" here, so the
    // kinds built on this header must use exactly these names in their vehicle proposals. Only the
    // date editor's name is left to the kind.
    return {dataDoCusto.G(g), veiculo("FrVeiculoAssoc").G(g), motorista("FrMotoristas").G(g),
            fornecedor("Fornecedores", "Fornecedor").G(g), centroCusto().G(g)};
}

// The payment block of the instalment kinds: term, count, payment date and account.
std::vector<TCampo> financeiro(const QString& captionCondPag, const std::string& campoQtd)
{
    // The text before the bar is the tab page and the text after it the group. Both must match an
    // entry of the kind's `Grupos`, and the page must match the one that regrasFinanceiro names.
    const QString f1 = "Financeiro|Pagamento";
    return {condPag(captionCondPag).G(f1), qtdParcelas(campoQtd).G(f1), dataPag().G(f1), contaPag().G(f1)};
}

// The first rules of a kind: its date, its vehicle and its supplier.
std::vector<TRegra> regrasCabecalho(const std::string& campoData, const QString& aba = {})
{
    // An empty `aba` suits the kinds whose groups have no page: poeNaAba then clears the
    // validator's page instead of setting one.
    return {V(T::Data, campoData, aba), V(T::Lookup, "VEICULOSASSOC_ID", aba), V(T::Lookup, "FORNECEDOR_ID", aba)};
}

// The last rules of an instalment kind, on its page "Financeiro".
std::vector<TRegra> regrasFinanceiro()
{
    // The payment term is always demanded, whereas the account is demanded only with accounting on
    // and a payment date given. Both rules name the page "Financeiro" because a failing field may
    // be on a page that is not in view.
    return {V(T::Positivo, "CONDPAG_ID", "Financeiro"), V(T::ContaPag, "CONTA_PAG_ID", "Financeiro")};
}

// The element type is deduced from the first argument alone, so the second may be a plain braced
// list. The order is kept: first `a`, then `b`, then `c`. Since `a` is taken by value, a caller
// can assign the result back to the same vector, as insurance does with its fields.
template <class X>
std::vector<X> junta(std::vector<X> a, const std::vector<X>& b, const std::vector<X>& c = {})
{
    a.insert(a.end(), b.begin(), b.end());
    a.insert(a.end(), c.begin(), c.end());
    return a;
}

// The editor steps of an instalment kind: the vehicle's proposals, the
// payment fields and the page "Financeiro".
std::function<void(TfForEditCadastro&)> montaParcelado(std::string lookupVeiculo, TPropostaVeiculo p,
                                                       TFinanceiroFrota d)
{
    // All three arguments are copied into the function, which runs each time an editor is built.
    // The fields and external editors it refers to must already be registered, so a kind with
    // editors of its own adds them before calling it.
    return [lookupVeiculo, p, d](TfForEditCadastro& f) {
        LigaVeiculo(f, lookupVeiculo, p);
        LigaPagamento(f);
        MontaFinanceiro(f, d);
    };
}

// ---------------------------------------------------------------- fuel

TDeclCadastro consumoComb()
{
    // The declaration has the "Parcelamentos" detail although the form shows no instalment list:
    // parcelaUnica fills it with a single row when the entry is saved.
    auto d = CustoFrota("ConsumoComb", "Consumo de Combustível", "ActListConsumoComb", "VEIC_CONSUMO_ID", "VEIC_CONSUMO");
    // These are the two columns whose editors are declared with Dec(4); the total is not among
    // them.
    d.Decimais = {"QUANT_LITROS", "VALOR_UNITARIO"};
    auto& e = d.Edicao;
    const QString g1 = "Dados Cadastrais", g2 = "Informações sobre o Abastecimento", g3 = "Dados Financeiros";
    e.Grupos = {g1, g2, g3};
    // The order here is the order of the editors within each group. The names in the fourth place
    // are the ones used again by the rules' controls, the vehicle proposal, the calculation and
    // the table in editoresValor, so a renamed editor has to be changed in all of them.
    e.Campos = {data("DATA_ABAST", "Data de Abastecimento", "Ed_DataAbast", "Data de Abastecimento").G(g1),
                veiculo("FrVeiculoAssoc").G(g1),
                fornecedor("Fornecedores", "Fornecedores").G(g1),
                motorista("FrMotoristas").G(g1),
                centroCusto().G(g1),
                Cp("COMBUSTIVEIS_ID", "Combustiveis", E::Lookup, "FrCombustiveis", "Combustíveis").Lista(TListagem_Combustiveis).G(g1),
                Cp("NUM_DOC", "N° Documento", E::Spin, "Ed_NumDoc", "N° Documento").G(g2),
                Cp("KM_VERIF", "Km Verif", E::Spin, "Ed_KmVerif", "Km Verificada").G(g2),
                Cp("QUANT_LITROS", "Quantidade", E::Moeda, "Ed_Quant", "Litros").Dec(4).G(g2),
                Cp("VALOR_UNITARIO", "Valor Unitário", E::Moeda, "Ed_ValorUnit", "R$ Valor Unit.").Dec(4, 3).G(g2),
                Cp("VALOR_TOTAL", "Valor Total", E::Moeda, "Ed_ValorTotal", "R$ Valor Total").G(g2),
                data("DATA_VENCIMENTO", "Data de Vencimento", "Ed_DataVencimento", "Data de Vencimento").G(g3),
                dataPag().G(g3),
                contaPag().G(g3)};
    // The odometer rule compares with the latest reading of the vehicle chosen in the same form,
    // which is why the vehicle has its own rule ahead of it. No page is given, since this editor
    // is a single page of groups.
    e.Regras = junta(regrasCabecalho("DATA_ABAST"), {
                V(T::Lookup, "COMBUSTIVEIS_ID"),   V(T::Km, "KM_VERIF"),             V(T::Positivo, "QUANT_LITROS"),
                V(T::Positivo, "VALOR_UNITARIO"),  V(T::Positivo, "VALOR_TOTAL"),    V(T::Data, "DATA_VENCIMENTO"),
                V(T::ContaPag, "CONTA_PAG_ID")});
    e.MontaEdicao = [](TfForEditCadastro& f) {
        // The places are odometer, next mark (none), fuel, cost centre and driver. The first
        // `true` empties them when the vehicle is removed; the second keeps a fuel, cost centre or
        // driver already chosen when the vehicle has none of its own.
        LigaVeiculo(f, "FrVeiculoAssoc",
                    {"Ed_KmVerif", "", "FrCombustiveis", "FrCentro_Custos", "FrMotoristas", true, true});
        // With `false` a total typed from the receipt is kept even if it differs from the product,
        // for instance 198 for 40 litres at 5. Leaving the quantity or the price afterwards sets
        // it to 200 again.
        LigaCalculo(f, "Ed_Quant", "Ed_ValorUnit", "Ed_ValorTotal", false);
        LigaPagamento(f);
    };
    // The due date starts as today too, so an entry whose due date is not touched gets an
    // instalment due on the day it was included.
    e.AoIncluir = [](TfForEditCadastro& f) { hoje(f, {"Ed_DataAbast", "Ed_DataVencimento"}); };
    // The due date and total named here are what the payable is made from; their editors therefore
    // also appear under "ConsumoComb" in editoresValor, and a change to one needs a change to the
    // other.
    e.AposGravarDados = parcelaUnica("VEIC_CONSUMO_ID", "DATA_VENCIMENTO", "VALOR_TOTAL");
    d.Grade.Colunas = {{"DATA_ABAST", "Data de Abastecimento", tdNenhum, ta_Direita},
                       {"FORNECEDOR", "Fornecedor"},
                       {"NUM_DOC", "Num. Doc", tdNenhum, ta_Direita},
                       {"KM_VERIF", "Km Verificada", tdNenhum, ta_Direita},
                       {"QUANT_LITROS", "Quant. Litros", tdNumeroReal, ta_Direita},
                       {"VALOR_UNITARIO", "Valor Unit.", tdNumeroReal_3, ta_Direita},
                       {"VALOR_TOTAL", "Valor Total", tdRealMoeda, ta_Direita},
                       {"VEICULO", "Veículos"},
                       {"MOTORISTA", "Motoristas"},
                       {"COMBUSTIVEL", "Combustível"}};
    return d;
}

// ---------------------------------------------------------------- licensing

TDeclCadastro licenciamento()
{
    auto d = CustoFrota("Licenciamento", "Licenciamento de Veículos", "ActListLicenciamento", "VEIC_LICENCIAMENTO_ID",
                        "VEIC_LICENCIAMENTO");
    auto& e = d.Edicao;
    // The page name is kept in `a` because the groups and the rules both need it: a rule given
    // another text would not bring the right page into view.
    const QString a = "Licenciamento", g1 = a + "|Dados Cadastrais", g2 = a + "|Informações do Licenciamento",
                  g3 = a + "|Observações", f1 = "Financeiro|Pagamento", f2 = "Financeiro|Parcelamento";
    e.Grupos = {g1, g2, g3, f1, f2};
    // The payment fields are written out instead of taken from `financeiro`, because here the
    // payment date and account come before the count and the term.
    e.Campos = {data("DATA_LICENCIAMENTO", "Data do Licenciamento", "edData", "Data").G(g1),
                veiculo("FrVeiculoAssoc").G(g1),
                centroCusto().G(g1),
                fornecedor("Orgão", "Órgão").G(g2),
                Cp("EXERCICIO", "Ano Exercício", E::Texto, "EdAno_Exer", "Ano Exercício").Tam(4).G(g2),
                Cp("MES_RENOV", "Mês Renovação", E::Mascara, "Ed_MesRenov", "Mês Renovação").Mask("!99/9999;1;_").G(g2),
                Cp("VALOR_IPVA", "Valor IPVA", E::Moeda, "EdValorIPVA", "Valor IPVA").G(g2),
                Cp("OBSERVACAO", "Observação", E::Memo, "MemoObservacao").G(g3),
                dataPag().G(f1),
                contaPag().G(f1),
                qtdParcelas("QTD_PARCELAS").G(f1),
                condPag("Condição de Pagamento").G(f1)};
    e.Regras = junta(regrasCabecalho("DATA_LICENCIAMENTO", a),
                     {V(T::Texto, "EXERCICIO", a), V(T::Texto, "MES_RENOV", a), V(T::Positivo, "VALOR_IPVA", a)},
                     regrasFinanceiro());
    // Only the cost centre is proposed, as this form has neither odometer nor driver. With both
    // flags false, removing the vehicle leaves the cost centre alone, while choosing a vehicle
    // that has none clears it.
    e.MontaEdicao = montaParcelado("FrVeiculoAssoc", {"", "", "", "FrCentro_Custos", "", false, false},
                                   {"Licenciamento", "VEIC_LICENCIAMENTO_ID", "Financeiro", "edData", "EdValorIPVA",
                                    false, true, ""});
    // The year and month editors are used without a null test, so their names and types must match
    // the declared fields. In March 2024 the year becomes "2024" and the renewal month "032024";
    // the slash is part of the field's mask, not of the text set here.
    e.AoIncluir = [](TfForEditCadastro& f) {
        hoje(f, {"edData"});
        f.Ed<QLineEdit>("EdAno_Exer")->setText(QDate::currentDate().toString("yyyy"));
        f.Ed<TMaskEdit>("Ed_MesRenov")->setText(QDate::currentDate().toString("MMyyyy"));
    };
    // The instalments come from the list on the "Financeiro" page, so no "1/1" row may be built
    // here: PreparaParcelaUnica would overwrite the first row or delete them all.
    e.AposGravarDados = soPagamento;
    d.Grade.Colunas = {{"DATA_LICENCIAMENTO", "Data", tdNenhum, ta_Centro},
                       {"ORGAO_NOME", "Orgão"},
                       {"EXERCICIO", "Exercício", tdNenhum, ta_Centro},
                       {"MES_RENOV", "Mês Renovação", tdNenhum, ta_Centro},
                       {"VALOR_IPVA", "Valor IPVA", tdRealMoeda, ta_Direita},
                       {"DESCRICAO", "Veículo Descrição"},
                       {"PLACA", "Veículo Placa"},
                       {"RENAVAM", "Veículo Renavam"},
                       {"OBSERVACAO", "Observação"}};
    return d;
}

// ---------------------------------------------------------------- insurance

TDeclCadastro seguro()
{
    auto d = CustoFrota("Seguro", "Seguros", "ActListSeguro", "VEIC_SEGUROS_ID", "VEIC_SEGUROS");
    // The percentage has an editor with Dec(4), unlike the money amounts of the policy.
    d.Decimais = {"PERC_FIPE"};
    auto& e = d.Edicao;
    const QString a = "Seguro", g1 = a + "|Dados Cadastrais", g2 = a + "|Dados do Contrato",
                  f1 = "Financeiro|Pagamento", f2 = "Financeiro|Parcelamento";
    e.Grupos = {g1, g2, f1, f2};
    // The two validity dates are E::Externo: the declaration names their editors, but it is
    // MontaEdicao that creates and registers "edIni" and "edFin". They have no group here because
    // the period frame is placed as a whole.
    e.Campos = {data("DATA_SEGURO", "Data do Seguro", "edData", "Data").G(g1),
                veiculo("FrVeiculos").G(g1),
                fornecedor("Seguradora", "Seguradora").G(g1),
                centroCusto().G(g1),
                Cp("CORRETORA_SEG_ID", "Corretora", E::Lookup, "FrCorrSeg", "Corretora").Lista(TListagem_CorrSeg).G(g1),
                Cp("APOLICE", "Apolice", E::Texto, "edApolice", "Apólice").G(g2),
                Cp("AVERBACAO", "Averbacao", E::Texto, "EdAverbacao", "Averbação").G(g2),
                Cp("VIGENCIA_INI", "Data Inicial", E::Externo, "edIni"),
                Cp("VIGENCIA_FIM", "Data Final", E::Externo, "edFin"),
                Cp("VALOR_FIXO", "Valor Segurado", E::Moeda, "edValFix", "Valor Segurado").G(g2),
                Cp("VALOR_FRANQUIA", "Valor Franquia", E::Moeda, "edValFran", "Valor Franquia").G(g2),
                Cp("PERC_FIPE", "% Fipe", E::Moeda, "edPercFipe", "% Fipe").Dec(4).G(g2),
                Cp("VALOR_PREMIO", "Valor Premio", E::Moeda, "edValPremio", "Valor Prêmio").G(g2)};
    // Appending the payment block gives its four editors the same names as in the other instalment
    // kinds, with the count stored in QTD_PARC.
    e.Campos = junta(e.Campos, financeiro("Cond. Pagamento", "QTD_PARC"));
    e.Regras = junta(regrasCabecalho("DATA_SEGURO", a),
                     {V(T::Texto, "APOLICE", a), V(T::Texto, "AVERBACAO", a), V(T::Data, "VIGENCIA_INI", a),
                      V(T::Data, "VIGENCIA_FIM", a)},
                     regrasFinanceiro());
    e.MontaEdicao = [](TfForEditCadastro& f) {
        // One frame holds both dates. The frame and its two editors are registered separately: the
        // dates for the bound fields VIGENCIA_INI and VIGENCIA_FIM, the frame so that AoIncluir
        // can fetch it as a whole.
        auto* vig = new TfFrDataIniFin(&f);
        f.RegistraEditor("FrDataIniFin", vig);
        f.RegistraEditor("edIni", vig->edIni);
        f.RegistraEditor("edFin", vig->edFin);
        f.Grupo("Seguro|Dados do Contrato")->addRow("Vigência", vig);
        // montaParcelado returns a function, which is called at once with this form. It comes
        // after the period frame has been registered, so every editor of the form exists by then.
        // "edValPremio" is also the amount that is locked once an instalment is paid.
        montaParcelado("FrVeiculos", {"", "", "", "FrCentro_Custos", "", false, false},
                       {"Seguro", "VEIC_SEGUROS_ID", "Financeiro", "edData", "edValPremio", true, false,
                        "FrFornecedores"})(f);
    };
    e.AoIncluir = [](TfForEditCadastro& f) {
        hoje(f, {"edData"});
        // The frame is fetched by its registered name and cast to its type, so the step is skipped
        // if the name stands for something else.
        if (auto* vig = qobject_cast<TfFrDataIniFin*>(f.Editor("FrDataIniFin"))) vig->Ins_Prox30Dias();
    };
    e.AposGravarDados = soPagamento;
    d.Grade.Colunas = {{"DATA_SEGURO", "Data", tdNenhum, ta_Centro},
                       {"SEGURADORA_NOME", "Seguradora"},
                       {"VIGENCIA_INI", "Inicio da Vigencia", tdNenhum, ta_Centro},
                       {"VIGENCIA_FIM", "Fim da Vigencia", tdNenhum, ta_Centro},
                       {"VALOR_PREMIO", "Valor Premio", tdRealMoeda, ta_Direita},
                       {"VEIC_DESC", "Veículo"},
                       {"VEIC_PLACA", "Placa"},
                       {"VEIC_RENAVAM", "Renavam"},
                       {"CORR_SEG_NOME", "Corretora"},
                       {"APOLICE", "Apólice"},
                       {"COND_PAG_NOME", "Condição de Pagamento"}};
    return d;
}

// ---------------------------------------------------------------- fines

TDeclCadastro multas()
{
    auto d = CustoFrota("Multas", "Multas", "ActListMultas", "VEIC_MULTAS_ID", "VEIC_MULTAS");
    auto& e = d.Edicao;
    const QString g1 = "Dados Cadastrais", g2 = "Informações da Multa", g3 = "Dados Financeiros";
    e.Grupos = {g1, g2, g3};
    // The vehicle and driver editors are called "FrVeiculos" and "FrMotorista" here, unlike in the
    // workshop kinds. Time, state and town are E::Externo and get their editors in MontaEdicao.
    e.Campos = {data("DATA_OCORRENCIA", "Data de Ocorrência", "edDataOcor", "Data Ocorrencia").G(g1),
                Cp("HORA_OCORRENCIA", "Hora de Ocorrência", E::Externo, "edHoraOcor"),
                veiculo("FrVeiculos").G(g1),
                motorista("FrMotorista").G(g1),
                fornecedor("Orgão Autuador", "Orgão Autuador").G(g2),
                centroCusto().G(g1),
                Cp("NUM_NOTIFICACAO", "N° Notificação", E::Texto, "edNumNot", "Num. Notificação").G(g2),
                data("DATA_VENCIMENTO", "Data de Vencimento", "edDataVenc", "Data Vencimento").G(g2),
                Cp("PONTOS", "Pontos", E::Spin, "edPontos", "Pontos").G(g2),
                Cp("VALOR_MULTA", "Valor Multa", E::Moeda, "edValor", "Valor").G(g2),
                Cp("LOCAL_OCORRENCIA", "Local de Ocorrência", E::Texto, "edLocalOcor", "Local Ocorrencia").Tam(80).G(g2),
                Cp("MOTIVO", "Motivo", E::Texto, "edMotivo", "Motivo").G(g2),
                Cp("UF_ID", "Unidades Federais", E::Externo, "FrUnidadesFederais"),
                Cp("MUNICIPIOS_ID", "Cidades", E::Externo, "FrCidades"),
                dataPag().G(g3),
                contaPag().G(g3)};
    // The list is written out in full because a fine, unlike the kinds that start from
    // regrasCabecalho, also demands the driver. The state has no rule of its own; the town does.
    e.Regras = {V(T::Data, "DATA_OCORRENCIA"),      V(T::Hora, "HORA_OCORRENCIA"),   V(T::Lookup, "VEICULOSASSOC_ID"),
                V(T::Lookup, "FORNECEDOR_ID"),      V(T::Lookup, "MOTORISTAS_ID"),   V(T::Texto, "NUM_NOTIFICACAO"),
                V(T::Data, "DATA_VENCIMENTO"),      V(T::Positivo, "PONTOS"),        V(T::Positivo, "VALOR_MULTA"),
                V(T::Texto, "LOCAL_OCORRENCIA"),    V(T::Texto, "MOTIVO"),           V(T::Lookup, "MUNICIPIOS_ID"),
                V(T::ContaPag, "CONTA_PAG_ID")};
    e.MontaEdicao = [](TfForEditCadastro& f) {
        // The time editor has to exist before `agora` sets it and before the rule on
        // HORA_OCORRENCIA reads it.
        horario(f, "edHoraOcor", "Dados Cadastrais", "Hora Ocorrencia");
        auto* reg = new TfFrRegional(&f);
        // The regional frame is registered together with its two lookups, because the fields UF_ID
        // and MUNICIPIOS_ID refer to the inner lookups by name and not to the frame.
        f.RegistraEditor("FrRegional", reg);
        f.RegistraEditor("FrUnidadesFederais", reg->FrUnidadesFederais);
        f.RegistraEditor("FrCidades", reg->FrCidades);
        f.Grupo("Informações da Multa")->addRow("Município Ocorrencia", reg);
        // Choosing a vehicle replaces the driver by the vehicle's own, and clears the driver when
        // the vehicle has none, since `soPositivos` is false. The clerk should therefore choose
        // the vehicle before correcting the driver.
        LigaVeiculo(f, "FrVeiculos", {"", "", "", "FrCentro_Custos", "FrMotorista", false, false});
        LigaPagamento(f);
    };
    // Only the day and time of the offence are proposed. The notice's due date is left to the
    // clerk, and its rule refuses the entry without one.
    e.AoIncluir = [](TfForEditCadastro& f) {
        hoje(f, {"edDataOcor"});
        agora(f, {"edHoraOcor"});
    };
    // the fine's instalment falls due on the day of the offence
    e.AposGravarDados = parcelaUnica("VEIC_MULTAS_ID", "DATA_OCORRENCIA", "VALOR_MULTA");
    d.Grade.Colunas = {{"DATA_OCORRENCIA", "Data da Ocorrência", tdNenhum, ta_Centro},
                       {"HORA_OCORRENCIA", "Hora da Ocorrência", tdNenhum, ta_Centro},
                       {"ORGAO", "Órgão Autuador"},
                       {"VALOR_MULTA", "Valor da Multa", tdRealMoeda, ta_Direita},
                       {"VEIC_PLACA", "Placa"},
                       {"VEICULO", "Veículo"},
                       {"MOTORISTA", "Motorista"},
                       {"LOCAL_OCORRENCIA", "Local da Ocorrência"},
                       {"NUM_NOTIFICACAO", "Notificação"},
                       {"MOTIVO", "Motivo da Ocorrencia"},
                       {"PONTOS", "Pontos Gerados", tdNenhum, ta_Direita},
                       {"DATA_VENCIMENTO", "Data de Vencimento", tdNenhum, ta_Centro},
                       {"UF", "UF"},
                       {"MUNICIPIO", "Município"}};
    return d;
}

// ---------------------------------------------------------------- tyre changes

TDeclCadastro trocaPneus()
{
    auto d = CustoFrota("TrocaPneus", "Trocas de Pneus", "ActListTrocaPneus", "VEIC_PNEUS_ID", "VEIC_PNEUS");
    auto& e = d.Edicao;
    const QString a = "Troca de Pneus", g1 = a + "|Dados Cadastrais", g2 = a + "|Informações sobre a Troca de Pneus",
                  f1 = "Financeiro|Pagamento", f2 = "Financeiro|Parcelamento";
    e.Grupos = {g1, g2, f1, f2};
    // `cabecalho` supplies the first five fields, all in the first group; the list that follows
    // mixes both pages, each field going to the group it names, so the position in the list
    // matters only within a group.
    e.Campos = junta(cabecalho(data("DATA_PNEU", "Data da Troca", "edData", "Data da Troca"), g1), {
                Cp("TIPO_NOVO_RECAP", "Tipo de Pneu", E::ComboItens, "FrTipoPneu", "Tipo de Pneu").Cat("Pneus_Tipo_Novo_Recap").G(g2),
                Cp("VALOR", "Valor", E::Moeda, "edValor", "R$ Valor").G(g2),
                qtdParcelas("QTD_PARCELAS").G(f1),
                Cp("KM_VERIFIC", "Km Verif.", E::Spin, "edKmVerific", "Km Verif.").G(g2),
                Cp("MODELO", "Modelo", E::Texto, "edModelo", "Modelo").G(g2),
                Cp("NUM_SERIE", "N° Serie", E::Texto, "edNumSerie", "N° Serie").G(g2),
                Cp("NUM_DOCUM", "N° Doc.", E::Texto, "edNumDoc", "N° Doc.").G(g2),
                Cp("MARCA", "Marca", E::Texto, "edMarca", "Marca").Tam(80).G(g2),
                condPag("Condição de Pagamento").G(f1),
                dataPag().G(f1),
                contaPag().G(f1)});
    // Every rule on the kind's own data names the page `a`, while regrasFinanceiro names its own
    // page. A failure on one page is thus shown even if the clerk pressed save on the other.
    e.Regras = junta(regrasCabecalho("DATA_PNEU", a),
                     {V(T::Item, "TIPO_NOVO_RECAP", a), V(T::Texto, "MARCA", a), V(T::Texto, "NUM_SERIE", a),
                      V(T::Texto, "MODELO", a), V(T::Km, "KM_VERIFIC", a), V(T::Positivo, "VALOR", a)},
                     regrasFinanceiro());
    // The reading is proposed but no next mark, as this form has no such editor. With
    // `limpaSemVeiculo` false, removing the vehicle leaves the proposed reading in place.
    e.MontaEdicao = montaParcelado("FrVeiculoAssoc", {"edKmVerific", "", "", "FrCentro_Custos", "FrMotoristas", false, false},
                                   {"TrocaPneus", "VEIC_PNEUS_ID", "Financeiro", "edData", "edValor", false, true,
                                    "FrFornecedores"});
    e.AoIncluir = [](TfForEditCadastro& f) { hoje(f, {"edData"}); };
    e.AposGravarDados = soPagamento;
    d.Grade.Colunas = {{"DATA_PNEU", "Data", tdNenhum, ta_Centro},
                       {"FORNECEDOR", "Fornecedor"},
                       {"VALOR", "Valor", tdRealMoeda, ta_Direita},
                       {"VEICULO", "Veículo"},
                       {"MOTORISTA", "Motorista"},
                       {"TIPO_PNEU", "Tipo Pneu"},
                       {"NUM_DOCUM", "N° Doc.", tdNenhum, ta_Direita},
                       {"KM_VERIFIC", "Km Verif", tdNenhum, ta_Direita},
                       {"MARCA", "Marca"},
                       {"MODELO", "Modelo"},
                       {"NUM_SERIE", "Nº de Série", tdNenhum, ta_Direita},
                       {"QTD_PARCELAS", "Qtd. Parcelas"},
                       {"CONDPAG_NOME", "Condição de Pagamento"}};
    return d;
}

// ---------------------------------------------------------------- oil changes

TDeclCadastro trocaOleo()
{
    auto d = CustoFrota("TrocaOleo", "Trocas de Óleo", "ActListTrocaOleo", "VEIC_OLEO_ID", "VEIC_OLEO");
    // Litres and unit price are the columns with Dec(4) editors; as for fuel, the total is not
    // among them.
    d.Decimais = {"QUANT_LITROS", "VALOR_UNIT"};
    auto& e = d.Edicao;
    const QString g1 = "Dados Cadastrais", g2 = "Informações sobre a Troca do Óleo", g3 = "Dados Financeiros";
    e.Grupos = {g1, g2, g3};
    // Despite the common header, this kind is paid at once: it has a due date and no term or
    // count, and its groups have no pages.
    e.Campos = junta(cabecalho(data("DATA_TROCA", "Data da Troca", "edDataTroca", "Data da Troca"), g1), {
                Cp("NUM_DOC", "N° Doc", E::Texto, "edNumDoc", "Numero Doc.").G(g2),
                Cp("KM_VERIF", "Km Verif.", E::Spin, "edKmVerific", "Km Verif.").G(g2),
                Cp("KM_PROX_TROCA", "Km Prox. Troca", E::Spin, "edKmProxTroca", "Km Próxima Troca").G(g2),
                Cp("TIPO_OLEO", "Tipo", E::Texto, "edTipo", "Tipo").G(g2),
                Cp("MARCA_OLEO", "Marca", E::Texto, "edMarca", "Marca").G(g2),
                Cp("QUANT_LITROS", "Litros", E::Moeda, "edQtdLt", "Litros").Dec(4).G(g2),
                Cp("VALOR_UNIT", "Val. Unitário", E::Moeda, "edValUni", "Valor Unit.").Dec(4).G(g2),
                Cp("VALOR_TOTAL", "Val. Total", E::Moeda, "edValTot", "Valor Total").G(g2),
                data("DATA_VENCIMENTO", "Data de Vencimento", "Ed_DataVencimento", "Data de Vencimento").G(g3),
                dataPag().G(g3),
                contaPag().G(g3)});
    // The reading is checked against the vehicle's latest one, whereas the next mark only has to
    // be greater than zero.
    e.Regras = junta(regrasCabecalho("DATA_TROCA"), {
                V(T::Km, "KM_VERIF"),             V(T::Positivo, "KM_PROX_TROCA"),  V(T::Positivo, "QUANT_LITROS"),
                V(T::Positivo, "VALOR_UNIT"),     V(T::Positivo, "VALOR_TOTAL"),    V(T::Data, "DATA_VENCIMENTO"),
                V(T::ContaPag, "CONTA_PAG_ID")});
    e.MontaEdicao = [](TfForEditCadastro& f) {
        // A vehicle whose latest reading is 80000 gets 80000 as the reading and 85000 as the next
        // change. Both flags are true, so removing the vehicle empties the proposals, while a
        // vehicle without a driver or cost centre keeps the ones chosen.
        LigaVeiculo(f, "FrVeiculoAssoc",
                    {"edKmVerific", "edKmProxTroca", "", "FrCentro_Custos", "FrMotoristas", true, true});
        // With `true` the total cannot differ from its factors: for 6 litres at 30, a typed 170
        // goes back to 180. It can still be used to find a missing factor, so 6 litres with a
        // total of 180 and no price give 30.
        LigaCalculo(f, "edQtdLt", "edValUni", "edValTot", true);
        LigaPagamento(f);
    };
    e.AoIncluir = [](TfForEditCadastro& f) { hoje(f, {"edDataTroca", "Ed_DataVencimento"}); };
    // The due date and amount come from editors that are listed for "TrocaOleo" in editoresValor,
    // so they can no longer be changed once the payable is paid.
    e.AposGravarDados = parcelaUnica("VEIC_OLEO_ID", "DATA_VENCIMENTO", "VALOR_TOTAL");
    d.Grade.Colunas = {{"DATA_TROCA", "Data de Troca", tdNenhum, ta_Centro},
                       {"FORNECEDOR", "Fornecedor"},
                       {"QUANT_LITROS", "Litros", tdNumeroReal, ta_Direita},
                       {"VALOR_UNIT", "R$ Valor", tdNumeroReal_3, ta_Direita},
                       {"VALOR_TOTAL", "R$ Total", tdRealMoeda, ta_Direita},
                       {"NUM_DOC", "N° Doc.", tdNenhum, ta_Direita},
                       {"VEICULO", "Veículo"},
                       {"VEIC_PLACA", "Placa"},
                       {"MOTORISTA", "Motorista"},
                       {"MARCA_OLEO", "Marca"},
                       {"TIPO_OLEO", "Tipo"},
                       {"KM_VERIF", "Km Verificada", tdNenhum, ta_Direita},
                       {"KM_PROX_TROCA", "Km Próx. Troca", tdNenhum, ta_Direita}};
    return d;
}

// ---------------------------------------------------------------- revisions

TDeclCadastro revisao()
{
    auto d = CustoFrota("Revisao", "Revisões", "ActListRevisao", "VEIC_REVISAO_ID", "VEIC_REVISAO");
    auto& e = d.Edicao;
    const QString a = "Revisão", g1 = a + "|Dados Cadastrais", g2 = a + "|Informações sobre a revisão efetuada",
                  f1 = "Financeiro|Pagamento", f2 = "Financeiro|Parcelamento";
    e.Grupos = {g1, g2, f1, f2};
    // The warranty here is a plain yes or no item without a date, so the kind has no
    // DataSeGarantia rule, in contrast to maintenance.
    e.Campos = junta(cabecalho(data("DATA_REVISAO", "Data da Revisão", "edData", "Data de Revisão"), g1), {
                Cp("GARANTIA_SN", "Garantia", E::ComboItens, "FrGarantia", "Garantia").Cat("Boolean1").G(g2),
                Cp("NUM_DOC", "N° Doc", E::Spin, "edNumDoc", "N° Doc").G(g2),
                Cp("KM_VERIF", "Km Verif.", E::Spin, "edKmVerific", "Km Verif.").G(g2),
                Cp("KM_PROX_REVISAO", "Km Prox. Revisão", E::Spin, "edKmProxRevisao", "Km Próx. Revisão").G(g2),
                Cp("TIPO_REVISAO", "Tipo", E::Texto, "edTipo", "Tipo").G(g2),
                Cp("VALOR_TOTAL", "Valor Total", E::Moeda, "edValTot", "Valor Total").G(g2),
                Cp("OBSERVACAO", "Observação", E::Memo, "memoObs", "Observações").G(g2)},
                     financeiro("Condição Pagamento", "QTD_PARCELAS"));
    e.Regras = junta(regrasCabecalho("DATA_REVISAO", a),
                     {V(T::Item, "GARANTIA_SN", a), V(T::Km, "KM_VERIF", a), V(T::Positivo, "KM_PROX_REVISAO", a),
                      V(T::Texto, "TIPO_REVISAO", a)},
                     regrasFinanceiro());
    // The next revision is proposed 5000 above the latest reading and stays editable. "edValTot"
    // is the amount handed to the instalment page, and the same editor is locked under "Revisao"
    // once an instalment is paid.
    e.MontaEdicao = montaParcelado("FrVeiculoAssoc",
                                   {"edKmVerific", "edKmProxRevisao", "", "FrCentro_Custos", "FrMotoristas", false, false},
                                   {"Revisao", "VEIC_REVISAO_ID", "Financeiro", "edData", "edValTot", false, true,
                                    "FrFornecedores"});
    e.AoIncluir = [](TfForEditCadastro& f) { hoje(f, {"edData"}); };
    e.AposGravarDados = soPagamento;
    d.Grade.Colunas = {{"DATA_REVISAO", "Data", tdNenhum, ta_Centro},
                       {"FORNECEDOR", "Fornecedor"},
                       {"VALOR_TOTAL", "Valor", tdRealMoeda, ta_Direita},
                       {"VEICULO", "Veículo"},
                       {"VEIC_PLACA", "Placa"},
                       {"MOTORISTA", "Motorista"},
                       {"TIPO_REVISAO", "Tipo"},
                       {"NUM_DOC", "N° Doc.", tdNenhum, ta_Direita},
                       {"KM_VERIF", "Km Verificada", tdNenhum, ta_Direita},
                       {"KM_PROX_REVISAO", "Km Próx. Rev.", tdNenhum, ta_Direita},
                       {"OBSERVACAO", "Observações"},
                       {"QTD_PARCELAS", "Qtd. Parcelas", tdNenhum, ta_Direita},
                       {"CONDPAG_NOME", "Condição de Pagamento"},
                       {"GARANTIA_SN_TXT", "Garantia"}};
    return d;
}

// ---------------------------------------------------------------- maintenance

TDeclCadastro manutencao()
{
    auto d = CustoFrota("Manutencao", "Manutenção", "ActListManutencao", "VEIC_MANUTENCAO_ID", "VEIC_MANUTENCAO");
    auto& e = d.Edicao;
    const QString a = "Manutenção", g1 = a + "|Dados Cadastrais", g2 = a + "|Informações sobre a manutenção efetuada",
                  f1 = "Financeiro|Pagamento", f2 = "Financeiro|Parcelamento";
    e.Grupos = {g1, g2, f1, f2};
    // The warranty item must keep the column GARANTIA_SN, because the rule on DATA_GARANTIA looks
    // it up by that name.
    e.Campos = junta(cabecalho(data("DATA_MANUT", "Data da Manutenção", "edDataManutencao", "Data de Manutenção"), g1), {
                Cp("GARANTIA_SN", "Garantia", E::ComboItens, "FrGarantia", "Garantia").Cat("Boolean1").G(g2),
                data("DATA_GARANTIA", "Data de Garantia", "edDataGarantia", "Data de Garantia").G(g2),
                Cp("NUM_DOC", "N° Doc", E::Spin, "edNumDoc", "N° Doc").G(g2),
                Cp("KM_VERIF", "Km Verif.", E::Spin, "edKmVerific", "Km Verif.").G(g2),
                Cp("VALOR_TOTAL", "Valor", E::Moeda, "edValor", "Valor").G(g2),
                Cp("MOTIVO", "Motivo", E::Texto, "edMotivo", "Motivo").G(g2),
                Cp("OBSERVACAO", "Observação", E::Memo, "memoObs", "Observação").G(g2)},
                     financeiro("Condição de Pagamento", "QTD_PARCELAS"));
    // The item rule makes the clerk choose a warranty value first; the date is then demanded only
    // if that value reads "Sim". With any other text the date may stay empty.
    e.Regras = junta(regrasCabecalho("DATA_MANUT", a),
                     {V(T::Item, "GARANTIA_SN", a), V(T::DataSeGarantia, "DATA_GARANTIA", a), V(T::Km, "KM_VERIF", a),
                      V(T::Positivo, "VALOR_TOTAL", a), V(T::Texto, "MOTIVO", a)},
                     regrasFinanceiro());
    // The date editor has its own name in this kind, "edDataManutencao", and it has to be the same
    // here, in the fields and in AoIncluir.
    e.MontaEdicao = montaParcelado("FrVeiculoAssoc", {"edKmVerific", "", "", "FrCentro_Custos", "FrMotoristas", false, false},
                                   {"Manutencao", "VEIC_MANUTENCAO_ID", "Financeiro", "edDataManutencao", "edValor",
                                    false, true, "FrFornecedores"});
    e.AoIncluir = [](TfForEditCadastro& f) { hoje(f, {"edDataManutencao"}); };
    e.AposGravarDados = soPagamento;
    d.Grade.Colunas = {{"DATA_MANUT", "Data Serviço", tdNenhum, ta_Centro},
                       {"FORNECEDOR", "Fornecedor"},
                       {"NUM_DOC", "N° Doc.", tdNenhum, ta_Direita},
                       {"VALOR_TOTAL", "Valor", tdRealMoeda, ta_Direita},
                       {"VEICULO", "Veículo"},
                       {"MOTORISTA", "Motorista"},
                       {"GARANTIA_SN_TXT", "Garantia"},
                       {"KM_VERIF", "Km Verificada", tdNenhum, ta_Direita},
                       {"MOTIVO", "Motivo"},
                       {"DATA_GARANTIA", "Data Garantia", tdNenhum, ta_Centro},
                       {"OBSERVACAO", "Observações"},
                       {"QTD_PARCELAS", "Qtd. Parcelas"},
                       {"CONDPAG_NOME", "Condição de Pagamento"}};
    return d;
}

// ---------------------------------------------------------------- trip control

TDeclCadastro contViagens()
{
    // The last argument leaves out the "Parcelamentos" detail: a trip costs nothing by itself, so
    // it has no payment fields, no step after the bindings are written and no amounts to lock.
    auto d = CustoFrota("ContViagens", "Controle de Viagens", "ActListContViagens", "CONT_VIAGENS_ID", "CONT_VIAGENS",
                        false);
    // KM_PREVISTA has no editor in this form and is only shown in the grid, yet it is listed with
    // the two readings so that it is handled as the same kind of number.
    d.Decimais = {"KM_PARTIDA", "KM_CHEGADA", "KM_PREVISTA"};
    auto& e = d.Edicao;
    const QString g1 = "Dados Cadastrais", g2 = "Partida", g3 = "Chegada", g4 = "Observações";
    e.Grupos = {g1, g2, g3, g4};
    // The readings use a money editor with Dec(4, 3) instead of the whole-number spin of the cost
    // kinds, because a trip's kilometres may have decimals. The two times get their editors in
    // MontaEdicao.
    e.Campos = {Cp("MOTIVOS_VIAGENS_ID", "Motivo da Viagem", E::Lookup, "FrMotViag", "Motivo da Viagem").Lista(TListagem_MotViag).G(g1),
                Cp("VEICULOSASSOC_ID", "Veiculos", E::Lookup, "FrVeiculos", "Veiculos").Lista(TListagem_VeicAssoc).G(g1),
                motorista("FrMotorista").G(g1),
                Cp("DESTINOS_PARTIDA_ID", "Local de Partida", E::Lookup, "FrDestPart", "Local de Partida").Lista(TListagem_Destino).G(g2),
                data("DATA_PARTIDA", "Data de Partida", "EdDataPartida", "Data").G(g2),
                Cp("HORA_PARTIDA", "Hora de Partida", E::Externo, "EdHoraPartida"),
                Cp("KM_PARTIDA", "Km Inicial", E::Moeda, "EdKmPartida", "Km Inicial").Dec(4, 3).G(g2),
                Cp("DESTINOS_CHEGADA_ID", "Destino de Chegada", E::Lookup, "FrDestCheg", "Destino de Chegada").Lista(TListagem_Destino).G(g3),
                data("DATA_CHEGADA", "Data de Chegada", "EdDataChegada", "Data").G(g3),
                Cp("HORA_CHEGADA", "Hora de Chegada", E::Externo, "EdHoraChegada"),
                Cp("KM_CHEGADA", "Km Final", E::Moeda, "EdKmChegada", "Km Final").Dec(4, 3).G(g3),
                Cp("OBSERVACAO", "Observação", E::Memo, "memoObs").G(g4)};
    // The readings are checked only for being greater than zero and not with the Km rule, so the
    // vehicle's latest reading plays no part here.
    e.Regras = {V(T::Lookup, "MOTIVOS_VIAGENS_ID"),  V(T::Lookup, "VEICULOSASSOC_ID"), V(T::Lookup, "MOTORISTAS_ID"),
                V(T::Lookup, "DESTINOS_PARTIDA_ID"), V(T::Data, "DATA_PARTIDA"),       V(T::Hora, "HORA_PARTIDA"),
                V(T::Positivo, "KM_PARTIDA"),        V(T::Lookup, "DESTINOS_CHEGADA_ID"), V(T::Data, "DATA_CHEGADA"),
                V(T::Hora, "HORA_CHEGADA"),          V(T::Positivo, "KM_CHEGADA")};
    // LigaVeiculo is not called, so choosing a vehicle proposes neither driver nor reading for a
    // trip.
    e.MontaEdicao = [](TfForEditCadastro& f) {
        horario(f, "EdHoraPartida", "Partida", "Hora");
        horario(f, "EdHoraChegada", "Chegada", "Hora");
    };
    // Departure and arrival both start at the present day and time; the clerk changes whichever
    // does not apply.
    e.AoIncluir = [](TfForEditCadastro& f) {
        hoje(f, {"EdDataPartida", "EdDataChegada"});
        agora(f, {"EdHoraPartida", "EdHoraChegada"});
    };
    d.Grade.Colunas = {{"DATA_PARTIDA", "Data Partida", tdNenhum, ta_Centro},
                       {"HORA_PARTIDA", "Hora Partida", tdNenhum, ta_Centro},
                       {"PARTIDA", "Destino Partida"},
                       {"KM_PARTIDA", "Km Inicial", tdNumeroReal_3, ta_Direita},
                       {"DATA_CHEGADA", "Data Chegada", tdNenhum, ta_Centro},
                       {"HORA_CHEGADA", "Hora Chegada", tdNenhum, ta_Centro},
                       {"CHEGADA", "Destino Chegada"},
                       {"KM_CHEGADA", "Km Final", tdNumeroReal_3, ta_Direita},
                       {"KM_PREVISTA", "Km Prevista", tdNumeroReal_3, ta_Direita},
                       {"TEMPO_DECORRIDO", "Tempo Previsto", tdNenhum, ta_Centro},
                       {"VEICULO", "Veículo"},
                       {"MOTORISTA", "Motorista"},
                       {"MOTIVO", "Motivo"},
                       {"OBSERVACAO", "Observação"}};
    return d;
}

// The editors of each kind's amounts and of the due date its single
// instalment is made from: what its payables are made of (the quantity too
// where it computes the total). Kinds with an instalment list keep theirs
// with the list.
const std::map<std::string, std::vector<std::string>>& editoresValor()
{
    // The keys must equal the kinds' stems and the values their registered editor names. A wrong
    // name raises no error: TravaValoresPagos skips it and the editor stays open for changes. Trip
    // control is absent because it has no payable.
    static const std::map<std::string, std::vector<std::string>> m{
        {"ConsumoComb", {"Ed_Quant", "Ed_ValorUnit", "Ed_ValorTotal", "Ed_DataVencimento"}},
        {"Licenciamento", {"EdValorIPVA"}},
        {"Seguro", {"edValPremio"}},
        {"Pedagio", {"Ed_Valor_Total", "Ed_DataVencimento"}},
        {"Multas", {"edValor", "edDataOcor"}},
        {"TrocaPneus", {"edValor"}},
        {"TrocaOleo", {"edQtdLt", "edValUni", "edValTot", "Ed_DataVencimento"}},
        {"Revisao", {"edValTot"}},
        {"Manutencao", {"edValor"}},
    };
    return m;
}

// A kind whose amounts stay as they were paid while a payable of it is paid.
TDeclCadastro comValoresPagos(TDeclCadastro d)
{
    auto it = editoresValor().find(d.Stem);
    // A stem that is not in the table gets its declaration back unchanged.
    if (it == editoresValor().end()) return d;
    const std::string stem = d.Stem;
    const std::vector<std::string> editores = it->second;
    // A kind may already have a loading step of its own. It is kept and runs first, so the lock is
    // applied last and the earlier step cannot enable an editor again after it.
    auto antes = d.Edicao.AoCarregar;
    d.Edicao.AoCarregar = [antes, stem, editores](TfForEditCadastro& f) {
        if (antes) antes(f);
        // The data module is looked up when a record is loaded, not here. While the declarations
        // are being built, DmFrota would call DeclsFrota again from inside the initialisation of
        // its own static list.
        TravaValoresPagos(f, DmFrota(stem), editores);
    };
    return d;
}

} // namespace

const std::vector<const TDeclCadastro*>& DeclsFrota()
{
    static const std::vector<const TDeclCadastro*> todas = [] {
        // The array is static because the vector keeps pointers into it, and DeclFrota hands out
        // references to the same objects for the rest of the program. A kind added here must have
        // a unique stem, since the search stops at the first match.
        static const TDeclCadastro kinds[] = {
            comValoresPagos(consumoComb()), comValoresPagos(seguro()),     comValoresPagos(licenciamento()),
            comValoresPagos(DeclaracaoPedagio()), comValoresPagos(multas()), comValoresPagos(trocaPneus()),
            comValoresPagos(trocaOleo()),   comValoresPagos(revisao()),    comValoresPagos(manutencao()),
            contViagens()};
        std::vector<const TDeclCadastro*> r;
        for (const auto& k : kinds) r.push_back(&k);
        return r;
    }();
    return todas;
}

// The comparison is exact, including upper and lower case: "Multas" is found, "multas" throws. A
// new kind needs no entry here, only in the array of DeclsFrota.
const TDeclCadastro& DeclFrota(const std::string& stem)
{
    for (const auto* d : DeclsFrota())
        if (d->Stem == stem) return *d;
    throw std::out_of_range("tipo de custo de frota desconhecido: " + stem);
}

// An unknown stem throws in DeclFrota before any data module is asked for.
TfDmCadastro& DmFrota(const std::string& stem) { return DmCadastro(DeclFrota(stem)); }

} // namespace trandor::client
