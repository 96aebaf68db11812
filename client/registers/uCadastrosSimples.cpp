// The simple registers (fuels, trip reasons, standard histories, operation
// natures, tax situations, cost centres), banks and agencies, insurers and
// insurance brokers: columns, captions, editors and rules.
#include "client/registers/uCadastros.h"
#include "client/registers/uForEditCadastro.h"

namespace trandor::client {

namespace {

using E = TEditor;
using R = TTipoRegra;

TDeclCadastro combustivel()
{
    TDeclCadastro d;
    d.Stem = "Combustivel";
    d.Classe = "TfSMCombustivel";
    d.Recurso = "Combustivel";
    d.Titulo = "Combustíveis";
    d.Acao = "ActListCombustivel";
    d.Listagem = TListagem_Combustiveis;
    d.Tabela = "COMBUSTIVEIS";
    d.PropoeCodigo = true;
    d.Edicao = {"COMBUSTIVEL", "COMBUSTIVEIS_ID", d.Titulo,
                {Cp("ID_INTERNO", "Código", E::Spin, "EdCodInterno", "Código").Modo(cmSpinEdit1),
                 Cp("DESCRICAO", "Descrição", E::Texto, "EdDescricao", "Descrição").Modo(cmEd_Padrao1)},
                {{R::ValorPositivo, "ID_INTERNO"}, {R::Nome, "DESCRICAO"}}};
    d.Grade = {"COMBUSTIVEL", "COMBUSTIVEIS_ID",
               {{"ID_INTERNO", "Código", tdNenhum, ta_Direita}, {"DESCRICAO", "Descrição"}}};
    return d;
}

TDeclCadastro motViag()
{
    TDeclCadastro d;
    d.Stem = "MotViag";
    d.Classe = "TfSMMotViag";
    d.Recurso = "MotViag";
    d.Titulo = "Motivos de Viagem";
    d.Acao = "ActListMotViag";
    d.Listagem = TListagem_MotViag;
    d.Tabela = "MOTIVOS_VIAGENS";
    d.PropoeCodigo = true;
    d.CampoCodigo = "CODIGO";
    d.Edicao = {"MOTVIAG", "MOTIVOS_VIAGENS_ID", d.Titulo,
                {Cp("CODIGO", "Código", E::Spin, "EdCodInterno", "Código"),
                 Cp("DESCRICAO", "Descrição", E::Texto, "edDesc", "Descrição").Tam(300)},
                {{R::ValorPositivo, "CODIGO"}, {R::Nome, "DESCRICAO"}}};
    d.Grade = {"MOTVIAG", "MOTIVOS_VIAGENS_ID",
               {{"CODIGO", "Código", tdNenhum, ta_Direita}, {"DESCRICAO", "Descrição"}}};
    return d;
}

TDeclCadastro histPadrao()
{
    TDeclCadastro d;
    d.Stem = "HistPadrao";
    d.Classe = "TfSMHistPadrao";
    d.Recurso = "HistPadrao";
    d.Titulo = "Histórico Padrão";
    d.Acao = "ActListHistPadrao";
    d.Listagem = TListagem_HistPad;
    d.PorEmpresa = true;
    d.Tabela = "HIST_PAD";
    d.MsgDadosSistema =
        "Não há registros de Históricos cadastrados.\r\nDeseja carregar registros disponibilizados pelo sistema?";
    d.Edicao = {"HISTPADRAO", "HIST_PAD_ID", d.Titulo,
                {Cp("HISTORICO", "Histórico", E::Texto, "edHist", "Histórico"),
                 Cp("DESCRICAO", "Descrição", E::Texto, "edDesc", "Descrição")},
                {{R::Nome, "HISTORICO"}}};
    d.Grade = {"HISTPADRAO", "HIST_PAD_ID", {{"HISTORICO", "Histórico"}, {"DESCRICAO", "Descrição"}}};
    return d;
}

TDeclCadastro naturezaOperacao()
{
    TDeclCadastro d;
    d.Stem = "NaturezaOperacao";
    d.Classe = "TfSMNaturezaOperacao";
    d.Recurso = "NaturezaOperacao";
    d.Titulo = "Natureza de Operação";
    d.Acao = "ActListNaturezaOperacao";
    d.Listagem = TListagem_CFOP;
    d.Tabela = "NATUREZA_OPERACAO";
    d.ArgumentoLista = "0";   // the server's list takes a company it does not use
    d.Edicao = {"NATUREZAOPERACAO", "NATOP_ID", d.Titulo,
                {Cp("Cfop", "CFOP", E::Mascara, "edCfop", "CFOP").Mask("!9.999;0; ").Dica("Código Fiscal de Operações e Prestações"),
                 Cp("Rotulo", "Rótulo", E::Texto, "edRotulo", "Texto").Tam(60),
                 Cp("descricao", "Descrição", E::Memo, "memoDescricao", "Descrição")},
                {{R::TextoEssencial, "Cfop"}, {R::TextoEssencial, "Rotulo"}}};
    d.Grade = {"NATUREZAOPERACAO", "natop_id",
               {{"Cfop", "CFOP"}, {"Rotulo", "Rótulo"}, {"descricao", "Descrição"}}};
    return d;
}

TDeclCadastro sitTributaria()
{
    TDeclCadastro d;
    d.Stem = "SitTributaria";
    d.Classe = "TfSMSitTributaria";
    d.Recurso = "SitTributaria";
    d.Titulo = "Situações Tributárias";
    d.Acao = "ActListSitTributaria";
    d.Listagem = TListagem_ST;
    d.Tabela = "SIT_TRIBUTARIA";
    d.Decimais = {"icms_perc_red_bas_calc", "perc_calc_trib"};
    d.ArgumentoLista = "0";   // the server's list takes a company it does not use
    d.Edicao = {"SITTRIBUTARIA", "ST_ID", d.Titulo,
                {Cp("codigo", "CST", E::Mascara, "edCodigo", "Código"),
                 Cp("rotulo", "Rótulo", E::Texto, "edRotulo", "Texto"),
                 Cp("descricao", "Descrição", E::Memo, "memoDescricao", "Descrição"),
                 Cp("icms_perc_red_bas_calc", "Redução da base de cálculo ICMS", E::Moeda, "edPercRedBasCalc", "% Redução da Base de Cálculo").Dec(4).G("Percentuais"),
                 Cp("perc_calc_trib", "Percentual de Cálculo de Tributos", E::Moeda, "EdPercCalcTrib", "% Cálculo de Tributos").Dec(4).G("Percentuais")},
                {{R::TextoEssencial, "codigo"}, {R::TextoEssencial, "rotulo"}}};
    d.Grade = {"SITTRIBUTARIA", "st_id",
               {{"codigo", "CST"},
                {"rotulo", "Rótulo"},
                {"descricao", "Descrição"},
                {"icms_perc_red_bas_calc", "Redução da base de cálculo ICMS", tdNenhum, ta_Direita},
                {"perc_calc_trib", "Percentual de Cálculo de Tributos", tdNenhum, ta_Direita}}};
    return d;
}

TDeclCadastro centroCusto()
{
    TDeclCadastro d;
    d.Stem = "Centro_Custo";
    d.Classe = "TfSMCentro_Custo";
    d.Recurso = "Centro_Custo";
    d.Titulo = "Centro de Custos";
    d.Acao = "ActListCentro_Custo";
    d.Listagem = TListagem_Centro_Custo;
    d.PorEmpresa = true;
    d.Tabela = "CENTRO_CUSTO";
    d.PropoeCodigo = true;
    d.Edicao = {"CENTRO_CUSTO", "CENTRO_CUSTO_ID", d.Titulo,
                {Cp("ID_INTERNO", "Código", E::Spin, "EdCodInterno", "Código"),
                 Cp("DESCRICAO", "Descrição", E::Texto, "EdDescricao", "Descrição").Tam(80),
                 Cp("CONTA_ENCERRAMENTO_ID", "Conta Contábil", E::Lookup, "FrContaContab").Lista(TListagem_PlanoContas).G("Conta de Encerramento")},
                {{R::ValorPositivo, "ID_INTERNO"}, {R::Nome, "DESCRICAO"}}};
    d.Grade = {"CENTRO_CUSTO", "CENTRO_CUSTO_ID",
               {{"ID_INTERNO", "Código", tdNenhum, ta_Direita}, {"DESCRICAO", "Nome"}}};
    return d;
}

TDeclCadastro banco()
{
    TDeclCadastro d;
    d.Stem = "Banco";
    d.Classe = "TfSMBanco";
    d.Recurso = "Banco";
    d.Titulo = "Bancos";
    d.Acao = "ActListBanco";
    d.Listagem = TListagem_Banco;
    d.DuasTabelas = true;
    d.ExclusaoMultipla = true;
    d.Tabela = "BANCO";
    d.Edicao = {"BANCO", "banco_id", d.Titulo,
                {Cp("numero", "Número", E::Texto, "Ed_Numero", "Número").Tam(10).G("Dados Cadastrais"),
                 Cp("nome_sigla", "Nome do Banco (Sigla)", E::Texto, "Ed_Nome", "Nome").Tam(30).G("Dados Cadastrais"),
                 Cp("nome_extenso", "Nome do Banco (Extenso)", E::Texto, "Ed_Extenso", "Nome Extenso").Tam(150).G("Dados Cadastrais"),
                 Cp("COD_SWIFT", "Código SWIFT", E::Texto, "Ed_CodSwift", "Código Swift").Tam(30).G("Dados Cadastrais"),
                 Cp("digito", "Dígito", E::Texto, "Ed_Digito", "Dígito").Tam(2).G("Dados Cadastrais")},
                {{R::TextoEssencial, "numero"},
                 {R::TextoEssencial, "nome_sigla"},
                 {R::TextoEssencial, "nome_extenso"},
                 {R::TextoEssencial, "digito"}}};
    d.Grade = {"BANCO", "BANCO_ID",
               {{"NUMERO", "Código", tdNenhum, ta_Direita},
                {"NOME_SIGLA", "Nome"},
                {"NOME_EXTENSO", "Nome Extenso"},
                {"DIGITO", "Dígito", tdNenhum, ta_Direita},
                {"COD_SWIFT", "Código Swift", tdNenhum, ta_Direita}}};
    return d;
}

TDeclCadastro agencia()
{
    TDeclCadastro d;
    d.Stem = "Agencia";
    d.Classe = "TfSMBanco";
    d.Recurso = "Agencia";
    d.Titulo = "Agências Bancárias";
    d.Acao = "ActListAgencia";
    d.Listagem = TListagem_Agencia;
    d.DuasTabelas = true;
    d.ExclusaoMultipla = true;
    d.ArgumentoLista = "0";
    d.Tabela = "AGENCIA";
    const QString g = "Dados Cadastrais";
    d.Edicao = {"AGENCIA", "agencia_id", d.Titulo,
                {Cp("nome", "Agência", E::Texto, "edNome", "Nome").Tam(300).G(g),
                 Cp("banco_id", "Banco", E::Lookup, "FrBancos", "Banco").Lista(TListagem_Banco).G(g),
                 Cp("numero", "Número", E::Texto, "edNumero", "N° Agência").Tam(10).G(g),
                 Cp("digito", "Dígito", E::Texto, "edDigito", "Dígito").Tam(2).G(g),
                 Cp("descricao", "Descrição", E::Texto, "edDescricao", "Descrição").Tam(1000).G(g),
                 Cp("observacao", "Observação", E::Memo, "memo_Obs", "Observação").Tam(10000).G(g)},
                {{R::TextoEssencial, "nome"},
                 {R::ValorPositivo, "banco_id"},
                 {R::TextoEssencial, "numero"},
                 {R::TextoEssencial, "digito"}}};
    d.Grade = {"AGENCIA", "AGENCIA_ID",
               {{"NOME", "Agência"},
                {"SIGLA_NOME", "Banco"},
                {"NUMERO", "N° Agência", tdNenhum, ta_Direita},
                {"DIGITO", "Dígito", tdNenhum, ta_Direita},
                {"DESCRICAO", "Descrição"},
                {"OBSERVACAO", "Observação"}}};
    return d;
}

TDeclCadastro seguradora()
{
    TDeclCadastro d;
    d.Stem = "Seguradora";
    d.Classe = "TfSMSeguradora";
    d.Recurso = "Seguradora";
    d.Titulo = "Seguradoras";
    d.Acao = "ActListSeguradora";
    d.Listagem = TListagem_Seguradora;
    d.Tabela = "SEGURADORA";
    d.Edicao = {"SEGURADORA", "SEGURADORA_ID", d.Titulo,
                {Cp("ID_INTERNO", "Código", E::Spin, "EdCodInterno", "Código"),
                 Cp("CNPJ", "CNPJ", E::Mascara, "edCNPJ", "CNPJ").Mask("!99.999.999/9999-99;0; "),
                 Cp("NOME", "Nome", E::Texto, "edNome", "Nome"),
                 Cp("FONE", "Fone", E::Fone, "edFone", "Fone"),
                 Cp("SITE", "Site", E::Texto, "edSite", "Site"),
                 Cp("APOLICE", "Apolice", E::Texto, "EdApolice", "Apólice").Tam(20),
                 Cp("NUM_AVERBACAO", "N° Averbação", E::Texto, "EdNumAverbacao", "Averbação").Tam(40)},
                {{R::ValorPositivo, "ID_INTERNO"}, {R::Cnpj, "CNPJ"}, {R::Nome, "NOME"}}};
    d.Grade = {"SEGURADORA", "SEGURADORA_ID",
               {{"ID_INTERNO", "Código", tdNenhum, ta_Direita},
                {"CNPJ", "CNPJ"},
                {"NOME", "Nome"},
                {"FONE", "Fone"},
                {"SITE", "Site"}}};
    return d;
}

TDeclCadastro corretoraSeg()
{
    TDeclCadastro d;
    d.Stem = "CorretoraSeg";
    d.Classe = "TfSMCorretoraSeg";
    d.Recurso = "CorretoraSeg";
    d.Titulo = "Corretoras de Seguros";
    d.Acao = "ActListCorretoraSeg";
    d.Listagem = TListagem_CorrSeg;
    d.Tabela = "CORRETORA_SEG";
    d.PropoeCodigo = true;
    d.Edicao = {"CORRETORASEG", "CORRETORA_SEG_ID", d.Titulo,
                {Cp("ID_INTERNO", "Código", E::Spin, "EdCodInterno", "Código"),
                 Cp("NOME", "Nome", E::Texto, "edNome", "Nome"),
                 Cp("CEP", "Cep", E::Externo, "edCEP"),
                 Cp("ENDERECO", "Endereço", E::Externo, "edLogradouro"),
                 Cp("NUMERO", "Número", E::Externo, "edNumero"),
                 Cp("COMPLEMENTO", "Complemento", E::Externo, "edComplemento"),
                 Cp("BAIRRO", "Bairro", E::Externo, "edBairro"),
                 Cp("ESTADOS_ID", "UF", E::Externo, "FrUnidadesFederais"),
                 Cp("MUNICIPIOS_ID", "Município", E::Externo, "FrCidades"),
                 Cp("PAISES_ID", "Países", E::Externo, "FrPaises"),
                 Cp("FONE", "Fone", E::Fone, "edFone", "Fone").G("Contato"),
                 Cp("CONTATO_1", "Contato 1", E::Texto, "edContato1", "Contato 1").G("Contato"),
                 Cp("CONTATO_2", "Contato 2", E::Texto, "edContato2", "Contato 2").G("Contato"),
                 Cp("EMAIL", "Email", E::Texto, "edEmail", "Email").G("Contato"),
                 Cp("OBSERVACAO", "Observação", E::Memo, "memoObs", "").G("Observações")},
                {{R::ValorPositivo, "ID_INTERNO"}, {R::Nome, "NOME"}}};
    d.Edicao.MontaEdicao = [](TfForEditCadastro& f) { MontaFrEndereco(f, "Dados"); };
    d.Grade = {"CORRETORASEG", "CORRETORA_SEG_ID",
               {{"ID_INTERNO", "Código", tdNenhum, ta_Direita},
                {"NOME", "Nome"},
                {"ENDERECO", "Endereço"},
                {"NUMERO", "Número", tdNenhum, ta_Direita},
                {"COMPLEMENTO", "Complemento"},
                {"BAIRRO", "Bairro"},
                {"CEP", "Cep", tdNenhum, ta_Direita},
                {"nome_municipio", "Município"},
                {"uf_sigla", "UF"},
                {"FONE", "Fone"},
                {"EMAIL", "Email"},
                {"CONTATO_1", "Contato 1"},
                {"CONTATO_2", "Contato 2"},
                {"OBSERVACAO", "Observação"}}};
    return d;
}

} // namespace

void DeclaraCadastrosSimples(std::vector<const TDeclCadastro*>& r)
{
    static const TDeclCadastro lista[] = {combustivel(), motViag(),  histPadrao(), naturezaOperacao(), sitTributaria(),
                                          centroCusto(), banco(),    agencia(),    seguradora(),       corretoraSeg()};
    for (const auto& d : lista) r.push_back(&d);
}

} // namespace trandor::client
