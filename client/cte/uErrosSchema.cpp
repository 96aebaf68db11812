/*
 * Turns the text of an XML schema validator into Portuguese sentences that say where on the
 * document's screen a value has to be corrected. Falhas reads the text line by line and makes a
 * path and a problem of each line that names an element; Lugar then walks that path through the
 * document's table and the shared captions to find tab, group and caption. ErrosSchemaParaUsuario
 * drives both, drops repeated elements and joins the sentences. When several children would do,
 * their names travel inside the problem text between control bytes, and writer and reader must
 * agree on that form. The tables are built on first use and not changed afterwards.
 */
#include "client/cte/uErrosSchema.h"

#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace trandor::client {

namespace {

// Where the elements of a document are typed on its screen. A group names
// the tab and the group box ("rem" → "Dados", "Remetente"); a group without
// a tab is a part of the group above it ("enderReme" → "Endereço"). A field
// entry gives the caption of an element, and may place it elsewhere than its
// group ("ide/UFIni" → "Transporte", "Origem do Transporte", "UF").
struct TLugar {
    const char* aba;      // nullptr: the group above decides
    const char* grupo;    // nullptr: no group of its own
    const char* campo;    // nullptr: a group, not a field
};

using TTabela = std::map<std::string, TLugar>;

// Not a tab of the document's screen, so ErrosSchemaParaUsuario prints this name without "aba "
// before it. Tables and comparison share the constant to keep the texts equal.
const char* kEmpresa = "Cadastro da Empresa";

// Captions shared by the three documents (the address and party fields).
const TTabela& camposComuns()
{
    // These entries carry neither tab nor group, so they supply a caption and leave the place
    // found so far untouched. A key may be "parent/child": Comp/xNome gives "Descrição", while
    // xNome elsewhere gives "Nome". A document's table is asked first and can override an entry
    // here.
    static const TTabela t = {
        {"CNPJ", {nullptr, nullptr, "CNPJ"}},
        {"CPF", {nullptr, nullptr, "CPF"}},
        {"IE", {nullptr, nullptr, "Inscrição Estadual"}},
        {"IEST", {nullptr, nullptr, "Inscrição Estadual do Substituto"}},
        {"xNome", {nullptr, nullptr, "Nome"}},
        {"xFant", {nullptr, nullptr, "Nome Fantasia"}},
        {"fone", {nullptr, nullptr, "Telefone"}},
        {"email", {nullptr, nullptr, "E-mail"}},
        {"xLgr", {nullptr, nullptr, "Endereço"}},
        {"nro", {nullptr, nullptr, "Número"}},
        {"xCpl", {nullptr, nullptr, "Complemento"}},
        {"xBairro", {nullptr, nullptr, "Bairro"}},
        {"cMun", {nullptr, nullptr, "Cidade"}},
        {"xMun", {nullptr, nullptr, "Cidade"}},
        {"CEP", {nullptr, nullptr, "CEP"}},
        {"UF", {nullptr, nullptr, "UF"}},
        {"cPais", {nullptr, nullptr, "País"}},
        {"xPais", {nullptr, nullptr, "País"}},
        {"ISUF", {nullptr, nullptr, "Inscrição SUFRAMA"}},
        {"CRT", {nullptr, nullptr, "Regime Tributário"}},
        {"serie", {nullptr, nullptr, "Série"}},
        {"CFOP", {nullptr, nullptr, "CFOP"}},
        {"natOp", {nullptr, nullptr, "Natureza da Operação"}},
        {"chave", {nullptr, nullptr, "Chave de Acesso"}},
        {"chCTe", {nullptr, nullptr, "Chave de Acesso"}},
        {"RNTRC", {nullptr, nullptr, "RNTRC"}},
        {"xObs", {nullptr, nullptr, "Observações"}},
        {"xCampo", {nullptr, nullptr, "Identificação do campo"}},
        {"xTexto", {nullptr, nullptr, "Conteúdo do campo"}},
        {"vTPrest", {nullptr, nullptr, "Valor da Prestação do serviço"}},
        {"vRec", {nullptr, nullptr, "Valor a Receber"}},
        {"vComp", {nullptr, nullptr, "Valor"}},
        {"Comp/xNome", {nullptr, nullptr, "Descrição"}},
        {"CST", {nullptr, nullptr, "Situação Tributária"}},
        {"vBC", {nullptr, nullptr, "Base de Cálculo do ICMS"}},
        {"pRedBC", {nullptr, nullptr, "% Redução da Base do ICMS"}},
        {"pICMS", {nullptr, nullptr, "% ICMS"}},
        {"vICMS", {nullptr, nullptr, "Valor do ICMS"}},
        {"vCred", {nullptr, nullptr, "Crédito Outorgado/Presumido"}},
        {"vTotTrib", {nullptr, nullptr, "Total dos Tributos"}},
        {"infAdFisco", {nullptr, nullptr, "Informações Adicionais do Interesse do Fisco"}},
        {"nFat", {nullptr, nullptr, "Número da Fatura"}},
        {"vOrig", {nullptr, nullptr, "Valor Original"}},
        {"vDesc", {nullptr, nullptr, "Desconto"}},
        {"vLiq", {nullptr, nullptr, "Valor Líquido"}},
        {"nDup", {nullptr, nullptr, "Número"}},
        {"dVenc", {nullptr, nullptr, "Vencimento"}},
        {"vDup", {nullptr, nullptr, "Valor"}},
        {"dPrev", {nullptr, nullptr, "Data para entrega (previsão)"}},
        {"dEmi", {nullptr, nullptr, "Data de Emissão"}},
        {"nDoc", {nullptr, nullptr, "Número do Documento"}},
        {"xSeg", {nullptr, nullptr, "Seguradora"}},
        {"nApol", {nullptr, nullptr, "Número da Apólice"}},
        {"nAver", {nullptr, nullptr, "Averbação"}},
        {"placa", {nullptr, nullptr, "Placa"}},
        {"RENAVAM", {nullptr, nullptr, "Renavam"}},
        {"tara", {nullptr, nullptr, "Tara"}},
        {"capKG", {nullptr, nullptr, "Capacidade (kg)"}},
        {"capM3", {nullptr, nullptr, "Capacidade (m³)"}},
        {"tpRod", {nullptr, nullptr, "Tipo de Rodado"}},
        {"tpCar", {nullptr, nullptr, "Tipo de Carroceria"}},
        {"xCaracAd", {nullptr, nullptr, "Características adicionais do transporte"}},
        {"xCaracSer", {nullptr, nullptr, "Características adicionais do serviço"}},
        {"infPercurso", {nullptr, nullptr, "Informações do Percurso"}},
        {"UFPer", {nullptr, nullptr, "UF"}},
    };
    return t;
}

const TTabela& tabelaCTe()
{
    // An entry with a tab replaces the place gathered from the elements above it. For ide/UFIni,
    // "ide" first gives "Transporte", "Emissão", then the pair moves it to "Origem do Transporte"
    // with the caption "UF". Code and name of a city, such as cMunIni and xMunIni, lead to the
    // same caption.
    static const TTabela t = {
        {"emit", {kEmpresa, "Empresa emitente", nullptr}},
        {"enderEmit", {nullptr, "Endereço", nullptr}},
        {"rem", {"Dados", "Remetente", nullptr}},
        {"enderReme", {nullptr, "Endereço", nullptr}},
        {"dest", {"Dados", "Destinatário", nullptr}},
        {"enderDest", {nullptr, "Endereço", nullptr}},
        {"exped", {"Transporte", "Expedidor", nullptr}},
        {"enderExped", {nullptr, "Endereço", nullptr}},
        {"receb", {"Transporte", "Recebedor", nullptr}},
        {"enderReceb", {nullptr, "Endereço", nullptr}},
        {"toma4", {"Transporte", "Tomador", nullptr}},
        {"enderToma", {nullptr, "Endereço", nullptr}},
        {"ide", {"Transporte", "Emissão", nullptr}},
        {"ide/CFOP", {"Transporte", "Natureza do Transporte", "CFOP"}},
        {"ide/natOp", {"Transporte", "Natureza do Transporte", "CFOP"}},
        {"ide/serie", {"Transporte", "Natureza do Transporte", "Série"}},
        {"ide/tpServ", {"Transporte", "Natureza do Transporte", "Tipo de Serviço"}},
        {"ide/cMunIni", {"Transporte", "Origem do Transporte", "Cidades"}},
        {"ide/xMunIni", {"Transporte", "Origem do Transporte", "Cidades"}},
        {"ide/UFIni", {"Transporte", "Origem do Transporte", "UF"}},
        {"ide/cMunFim", {"Transporte", "Destino do Transporte", "Cidades"}},
        {"ide/xMunFim", {"Transporte", "Destino do Transporte", "Cidades"}},
        {"ide/UFFim", {"Transporte", "Destino do Transporte", "UF"}},
        {"ide/cMunEnv", {kEmpresa, "Endereço", "Cidade"}},
        {"ide/xMunEnv", {kEmpresa, "Endereço", "Cidade"}},
        {"ide/UFEnv", {kEmpresa, "Endereço", "UF"}},
        {"ide/indIEToma", {"Transporte", "Terceiros", "Inscrição Estadual do tomador"}},
        {"toma3", {"Transporte", "Terceiros", nullptr}},
        {"toma3/toma", {"Transporte", "Terceiros", "Quem é o tomador"}},
        {"compl", {"Observações", "Observações", nullptr}},
        {"compl/xCaracAd", {"Transporte", "Informações adicionais", "Características adicionais do transporte"}},
        {"compl/xCaracSer", {"Transporte", "Informações adicionais", "Características adicionais do serviço"}},
        {"Entrega", {"Transporte", "Previsão para Entrega", nullptr}},
        {"ObsCont", {"Observações", "Observações do Contribuinte", nullptr}},
        {"ObsFisco", {"Observações", "Observações do Fisco", nullptr}},
        {"vPrest", {"Impostos e Serviços", "Prestação do Serviço", nullptr}},
        {"Comp", {"Financeiro", "Componentes do Valor da Prestação", nullptr}},
        {"imp", {"Impostos e Serviços", "ICMS", nullptr}},
        {"infCarga", {"Carga", "Carga", nullptr}},
        {"infCarga/vCarga", {"Carga", "Carga", "Valor da Carga"}},
        {"infCarga/proPred", {"Carga", "Carga", "Produto Predominante"}},
        {"infCarga/xOutCat", {"Carga", "Carga", "Outras Características"}},
        {"infQ", {"Carga", "Quantidades da Carga", nullptr}},
        {"infQ/cUnid", {"Carga", "Quantidades da Carga", "Unidade de Medida"}},
        {"infQ/tpMed", {"Carga", "Quantidades da Carga", "Tipo de Medida"}},
        {"infQ/qCarga", {"Carga", "Quantidades da Carga", "Quantidade"}},
        {"infDoc", {"Documentos", "Documentos Relacionados ao Transporte", nullptr}},
        {"infNFe", {"Documentos", "Documento Fiscal Eletrônico", nullptr}},
        {"infNF", {"Documentos", "Nota Fiscal", nullptr}},
        {"infOutros", {"Documentos", "Outros", nullptr}},
        {"docAnt", {"Documentos", "Documentos Anteriores", nullptr}},
        {"rodo", {kEmpresa, "Inscrições", nullptr}},
        {"occ", {"Transporte", "Ordens de Coleta", nullptr}},
        {"veicNovos", {"Carga", "Veículos Transportados", nullptr}},
        {"cobr", {"Financeiro", "Fatura", nullptr}},
        {"dup", {"Financeiro", "Duplicatas", nullptr}},
        {"infCteSub", {"CTe de Substituição", "CT-e substituído", nullptr}},
        {"infGlobalizado", {"Transporte", "Emissão", "CT-e Globalizado"}},
    };
    return t;
}

const TTabela& tabelaCTeOS()
{
    // Here infPercurso is a group with its own tab, which hides the shared entry that makes it a
    // field, so UFPer below it lands in "Dados Gerais", "Informações do Percurso", "UF". The entry
    // for veic has a caption although the element can have children: a child with a caption of its
    // own, like placa, replaces it.
    static const TTabela t = {
        {"emit", {kEmpresa, "Empresa emitente", nullptr}},
        {"enderEmit", {nullptr, "Endereço", nullptr}},
        {"toma", {"Dados Gerais", "Tomador do Serviço", nullptr}},
        {"enderToma", {nullptr, "Endereço", nullptr}},
        {"ide", {"Dados Gerais", "Dados", nullptr}},
        {"ide/CFOP", {"Dados Gerais", "Dados", "Natureza de Operação"}},
        {"ide/natOp", {"Dados Gerais", "Dados", "Natureza de Operação"}},
        {"ide/tpServ", {"Dados Gerais", "Informações sobre o Transporte", "Tipo do Serviço"}},
        {"ide/cMunIni", {"Dados Gerais", "Origem do Transporte", "Cidade"}},
        {"ide/xMunIni", {"Dados Gerais", "Origem do Transporte", "Cidade"}},
        {"ide/UFIni", {"Dados Gerais", "Origem do Transporte", "UF"}},
        {"ide/cMunFim", {"Dados Gerais", "Destino do Transporte", "Cidade"}},
        {"ide/xMunFim", {"Dados Gerais", "Destino do Transporte", "Cidade"}},
        {"ide/UFFim", {"Dados Gerais", "Destino do Transporte", "UF"}},
        {"ide/cMunEnv", {kEmpresa, "Endereço", "Cidade"}},
        {"ide/xMunEnv", {kEmpresa, "Endereço", "Cidade"}},
        {"ide/UFEnv", {kEmpresa, "Endereço", "UF"}},
        {"infPercurso", {"Dados Gerais", "Informações do Percurso", nullptr}},
        {"compl", {"Observações", "Observações", nullptr}},
        {"compl/xCaracAd", {"Dados Gerais", "Dados", "Características Adicionais do Transporte"}},
        {"compl/xCaracSer", {"Dados Gerais", "Dados", "Característica Adicional do Serviço"}},
        {"ObsCont", {"Observações", "Observações do Contribuinte", nullptr}},
        {"ObsFisco", {"Observações", "Observações do Fisco", nullptr}},
        {"vPrest", {"Impostos e Serviços", "Prestação do Serviço", nullptr}},
        {"Comp", {"Impostos e Serviços", "Componentes do Valor da Prestação", nullptr}},
        {"imp", {"Impostos e Serviços", "ICMS", nullptr}},
        {"infServico", {"Dados Gerais", "Informações sobre o Transporte", nullptr}},
        {"infServico/xDescServ", {"Dados Gerais", "Informações sobre o Transporte", "Descrição da Carga"}},
        {"infQ/qCarga", {"Dados Gerais", "Informações sobre o Transporte", "Quantidade de Carga"}},
        {"infDocRef", {"Outras Informações", "Informações dos Documentos Referenciados", nullptr}},
        {"seg", {"Outras Informações", "Informações do Seguro da Carga", nullptr}},
        {"rodoOS", {kEmpresa, "Inscrições", nullptr}},
        {"rodoOS/TAF", {kEmpresa, "Inscrições", "TAF"}},
        {"rodoOS/NroRegEstadual", {kEmpresa, "Inscrições", "Reg. Estadual"}},
        {"veic", {"Dados Gerais", "Dados", "Veículos"}},
        {"infFretamento", {"Dados Gerais", "Dados do fretamento", nullptr}},
        {"cobr", {"Impostos e Serviços", "Fatura", nullptr}},
        {"dup", {"Impostos e Serviços", "Duplicatas", nullptr}},
    };
    return t;
}

const TTabela& tabelaMDFe()
{
    // Nested elements can sit on different tabs: rodo leads to "Veículos", infANTT below it to the
    // company's registration, and infCIOT to "Outras Informações", each replacing the last. The
    // entry for disp is empty on purpose of the lookup: being known, it keeps its tag from being
    // shown as a caption. A missing disp under valePed thus reads "informe Vale Pedágio."
    static const TTabela t = {
        {"emit", {kEmpresa, "Empresa emitente", nullptr}},
        {"enderEmit", {nullptr, "Endereço", nullptr}},
        {"ide", {"Dados Gerais", "Dados do MDF-e", nullptr}},
        {"ide/UFIni", {"Dados Gerais", "Dados do MDF-e", "UF Carga"}},
        {"ide/UFFim", {"Dados Gerais", "Dados do MDF-e", "UF Descarga"}},
        {"ide/tpEmit", {"Dados Gerais", "Dados do MDF-e", "Tipo de Emitente"}},
        {"infMunCarrega", {"Dados de Carga e Descarga", "Informações dos Municipios de Carregamento", nullptr}},
        {"cMunCarrega", {nullptr, nullptr, "Município"}},
        {"xMunCarrega", {nullptr, nullptr, "Município"}},
        {"infMunDescarga", {"Dados de Carga e Descarga", "Informações dos Municipios de Descarga", nullptr}},
        {"cMunDescarga", {nullptr, nullptr, "Município"}},
        {"xMunDescarga", {nullptr, nullptr, "Município"}},
        {"infCTe", {nullptr, "Documentos", nullptr}},
        {"infNFe", {nullptr, "Documentos", nullptr}},
        {"infPercurso", {"Dados Gerais", "Informações do Percurso", nullptr}},
        {"infLotacao", {"Dados de Carga e Descarga", "Lotação", nullptr}},
        {"infLocalCarrega", {"Dados de Carga e Descarga", "Lotação - Carga", nullptr}},
        {"infLocalDescarrega", {"Dados de Carga e Descarga", "Lotação - Descarga", nullptr}},
        {"rodo", {"Veículos", "Veiculos Associados", nullptr}},
        {"infANTT", {kEmpresa, "Inscrições", nullptr}},
        {"infCIOT", {"Outras Informações", "CIOT", nullptr}},
        {"valePed", {"Outras Informações", "Vale Pedágio", nullptr}},
        {"disp", {nullptr, nullptr, nullptr}},
        {"CNPJForn", {nullptr, nullptr, "CNPJ Fornecedor"}},
        {"nCompra", {nullptr, nullptr, "Comprovante"}},
        {"vValePed", {nullptr, nullptr, "Valor"}},
        {"infPag", {"Outras Informações", "Grupo de Informações dos Pagamentos do MDF-e", nullptr}},
        {"veicTracao", {"Veículos", "Veículo Tração", nullptr}},
        {"condutor", {"Veículos", "Motoristas", nullptr}},
        {"veicReboque", {"Veículos", "Carretas", nullptr}},
        {"seg", {"Outras Informações", "Seguros", nullptr}},
        {"infResp", {"Outras Informações", "Responsável pelo Seguro", nullptr}},
        {"infSeg", {nullptr, nullptr, "Seguradora"}},
        {"prodPred", {"Veículos", "Informações Gerais da Carga", nullptr}},
        {"prodPred/tpCarga", {"Veículos", "Informações Gerais da Carga", "Tipo da Carga"}},
        {"prodPred/xProd", {"Veículos", "Informações Gerais da Carga", "Produto Predominante"}},
        {"prodPred/cEAN", {"Veículos", "Informações Gerais da Carga", "Código de Barras"}},
        {"prodPred/NCM", {"Veículos", "Informações Gerais da Carga", "Código NCM"}},
        {"tot", {"Veículos", "Informações Gerais da Carga", nullptr}},
        {"tot/vCarga", {"Veículos", "Informações Gerais da Carga", "Valor Carga"}},
        {"tot/qCarga", {"Veículos", "Informações Gerais da Carga", "Peso Carga"}},
        {"tot/cUnid", {"Veículos", "Informações Gerais da Carga", "Unidade de Medida"}},
        {"tot/qCTe", {"Dados de Carga e Descarga", "Informações dos Municipios de Descarga", "Documentos"}},
        {"infAdic", {"Outras Informações", "Informações Adicionais", nullptr}},
    };
    return t;
}

const TTabela& tabela(TTelaDocumento tela)
{
    // A value without a case of its own gets the CT-e's table, so a new kind of document needs a
    // case here or its errors will be placed on the CT-e's screen.
    switch (tela) {
    case TTelaDocumento::CTeOS: return tabelaCTeOS();
    case TTelaDocumento::MDFe: return tabelaMDFe();
    default: return tabelaCTe();
    }
}

// One element the validator names, with what is wrong with it.
struct TFalha {
    // Falhas fills the struct by position, path first and problem second, so these two fields must
    // keep their order. The path has at least one entry once Falhas returns it.
    std::vector<std::string> caminho;   // local names from the root
    // When it begins with \x01 it isn't text to print but a list of wanted children, each name
    // closed by \x02.
    std::string problema;               // Portuguese, after the field's caption
    // Empty when the path carries no position.
    std::string linha;                  // the row of a list it is in ("2"), when the list has several
    // Serves to recognise repeated failures of one element; since positions stay in, row 1 and row
    // 2 of a list count as different elements.
    std::string chave;                  // the element as the validator named it, positions included
};

// "infNFe[2]" → "infNFe", with "2" kept in `linha` (the innermost list's row).
std::vector<std::string> SemPosicoes(const std::vector<std::string>& partes, std::string& linha)
{
    // A later position overwrites an earlier one, which is how the innermost row wins. For
    // "infNFe[2]" the bracket is at 6 and the size is 9, so one character from 7 is taken: "2".
    // The caller's `linha` stays as it was when no part has a position.
    std::vector<std::string> r;
    for (const auto& p : partes) {
        const auto a = p.find('[');
        // The test for the bracket comes first because a part may be empty (the mark of a choice),
        // and back() on an empty string is undefined.
        if (a != std::string::npos && p.back() == ']') {
            linha = p.substr(a + 1, p.size() - a - 2);
            r.push_back(p.substr(0, a));
        } else {
            r.push_back(p);
        }
    }
    return r;
}

std::vector<std::string> Partes(const std::string& caminho)
{
    // Empty parts are dropped, so the leading slash adds nothing: "/CTe/infCte" gives "CTe" and
    // "infCte". An empty path gives an empty list, which Falhas has to handle.
    std::vector<std::string> r;
    std::string p;
    for (char c : caminho) {
        if (c == '/') {
            if (!p.empty()) r.push_back(p);
            p.clear();
        } else {
            p += c;
        }
    }
    if (!p.empty()) r.push_back(p);
    return r;
}

// "{ns}nome" or "nome" → "nome".
std::string SemNamespace(std::string n)
{
    // Cutting through the brace also removes blanks in front of it; the trimming that follows
    // serves names without a namespace and the blanks and commas left by a split list.
    const auto f = n.find('}');
    if (f != std::string::npos) n.erase(0, f + 1);
    while (!n.empty() && (n.back() == ' ' || n.back() == ',')) n.pop_back();
    while (!n.empty() && n.front() == ' ') n.erase(0, 1);
    return n;
}

// The names listed in "Expected is ( a, b )" / "Expected is one of ( a, b )".
std::vector<std::string> Esperados(const std::string& corpo)
{
    std::vector<std::string> r;
    // The list runs from the first "(" after the marker to the last ")" of the message. A missing
    // marker or bracket gives an empty list, which the caller takes as "nothing named".
    const auto a = corpo.find("Expected is");
    if (a == std::string::npos) return r;
    const auto ab = corpo.find('(', a), fe = corpo.rfind(')');
    if (ab == std::string::npos || fe == std::string::npos || fe < ab) return r;
    std::stringstream ss(corpo.substr(ab + 1, fe - ab - 1));
    std::string item;
    // Splits at commas and cleans each item, so "( a, b )" becomes "a" and "b"; items left blank
    // are skipped.
    while (std::getline(ss, item, ','))
        if (auto n = SemNamespace(item); !n.empty() && n.find("##other") == std::string::npos) r.push_back(n);
    return r;
}

// The quoted text after `marca` ("The value 'X'" → X).
std::string Citado(const std::string& corpo, const std::string& marca)
{
    // `marca` ends with the opening quote, so the search starts on its last character. "The value
    // '" has 11 characters, hence the quote is found at p + 10 and the text begins right after it.
    // A missing marker or quote gives the same empty result as an empty value, and Problema reads
    // both as "não informado".
    const auto p = corpo.find(marca);
    if (p == std::string::npos) return {};
    const auto a = corpo.find('\'', p + marca.size() - 1);
    if (a == std::string::npos) return {};
    const auto b = corpo.find('\'', a + 1);
    return b == std::string::npos ? std::string() : corpo.substr(a + 1, b - a - 1);
}

// The number stays text, since it is just printed or compared with "0".
std::string Numero(const std::string& corpo, const std::string& marca)
{
    return Citado(corpo, marca);
}

std::string Problema(const std::string& corpo)
{
    // The facet tests look for fixed English fragments of the validator's messages, so another
    // wording of them ends in the general answer at the bottom. The returned text follows a
    // caption, as in "CNPJ não informado", and therefore has no subject and no full stop.
    auto valor = [&] { return Citado(corpo, "The value '"); };
    if (corpo.find("[facet 'minLength']") != std::string::npos) {
        // A length of 0 means the field was left blank, which tells the user more than a minimum
        // would. With length 1 and minimum 2 the answer is "com menos de 2 caracteres".
        const std::string tem = Numero(corpo, "has a length of '");
        if (tem == "0" || tem.empty()) return "não informado";
        return "com menos de " + Numero(corpo, "minimum length of '") + " caracteres";
    }
    if (corpo.find("[facet 'maxLength']") != std::string::npos)
        return "com mais de " + Numero(corpo, "maximum length of '") + " caracteres";
    if (corpo.find("[facet 'length']") != std::string::npos)
        return "deve ter " + Numero(corpo, "allowed length of '") + " caracteres";
    // An empty value also breaks a pattern, so it is reported as missing rather than as a wrong
    // format with empty quotes.
    if (corpo.find("[facet 'pattern']") != std::string::npos) {
        const std::string v = valor();
        return v.empty() ? "não informado" : "com o valor \"" + v + "\" fora do formato aceito";
    }
    // As with the pattern, a blank value counts as missing; otherwise the rejected value is quoted
    // so that the user can find it.
    if (corpo.find("[facet 'enumeration']") != std::string::npos) {
        const std::string v = valor();
        return v.empty() ? "não informado" : "com o valor \"" + v + "\", que não é um dos aceitos";
    }
    if (corpo.find("[facet 'totalDigits']") != std::string::npos ||
        corpo.find("[facet 'fractionDigits']") != std::string::npos)
        return "com dígitos demais";
    if (corpo.find("[facet 'minInclusive']") != std::string::npos ||
        corpo.find("[facet 'maxInclusive']") != std::string::npos ||
        corpo.find("[facet 'minExclusive']") != std::string::npos ||
        corpo.find("[facet 'maxExclusive']") != std::string::npos)
        return "fora dos limites aceitos";
    // Type errors put the value at the start, without "The value". In "'abc' is not a valid value"
    // the second quote is at 4, so 3 characters from 1 are taken. Two quotes in a row give an
    // empty value.
    if (corpo.find("is not a valid value") != std::string::npos) {
        const std::string v = corpo.front() == '\'' ? corpo.substr(1, corpo.find('\'', 1) - 1) : std::string();
        return v.empty() ? "não informado" : "com o valor \"" + v + "\", que não é aceito";
    }
    return "com valor inválido";
}

// The validator's lines that name an element (the writer's alerts and the
// headings of the document's error text are left out).
std::vector<TFalha> Falhas(const std::string& mensagens)
{
    // Failures keep the order of the validator's lines, and that order decides later which message
    // of an element is shown.
    std::vector<TFalha> r;
    std::stringstream ss(mensagens);
    std::string linha;
    while (std::getline(ss, linha)) {
        while (!linha.empty() && (linha.back() == '\r' || linha.back() == ' ')) linha.pop_back();
        const auto el = linha.find("Element '");
        if (el == std::string::npos) continue;
        std::string caminho;
        // A line may open with the element's path, as in "/CTe/infCte/rem/CNPJ: Element 'CNPJ':
        // ...". The path ends at the colon before "Element '", and a line that starts with a slash
        // but lacks that form is passed over.
        if (linha.front() == '/') {
            const auto dp = linha.find(": Element '");
            if (dp == std::string::npos) continue;
            caminho = linha.substr(0, dp);
        }
        // "Element '" has 9 characters, so the name begins at el + 9 and runs to the next quote.
        const auto fimNome = linha.find('\'', el + 9);
        if (fimNome == std::string::npos) continue;
        const std::string nome = SemNamespace(linha.substr(el + 9, fimNome - el - 9));
        // The colon is searched for after the name, not expected right behind it, so words between
        // the two are skipped and the message starts 2 characters further on.
        auto corpoIni = linha.find(": ", fimNome);
        if (corpoIni == std::string::npos) continue;
        const std::string corpo = linha.substr(corpoIni + 2);
        std::vector<std::string> partes = Partes(caminho);
        // Without a path the bare name has to do: tables can still place it by that name, but not
        // by a pair with its parent. This also guarantees an entry for the pop_back further down.
        if (partes.empty()) partes = {nome};
        // rfind with position 0 tests whether the text starts with the phrase.
        if (corpo.rfind("Missing child element", 0) == 0) {
            // Children missing: each expected child under this element (one of them, when a choice).
            const auto esperados = Esperados(corpo);
            if (esperados.empty()) continue;
            TFalha f{partes, {}};
            if (esperados.size() == 1) {
                // The message names the parent, so the missing child is added to the path and the
                // error is shown at the field to fill in: rem lacking xNome points to "Nome" under
                // "Remetente".
                f.caminho.push_back(esperados.front());
                f.problema = "não informado";
            } else {
                // The empty last entry keeps the shape of other failures, so the caller can drop
                // the last part and be left with the parent in this case too.
                f.caminho.push_back("");   // the group itself: one of its children is wanted
                f.problema = "\x01";       // marks the choice; the names are filled in later
                // Two wanted children, CNPJ and CPF, give "\x01CNPJ\x02CPF\x02". The closing byte
                // after the last name matters, as the reader stores a name when it meets that
                // byte.
                for (const auto& e : esperados) f.problema += e + "\x02";
            }
            r.push_back(std::move(f));
        } else if (corpo.rfind("This element is not expected", 0) == 0) {
            const auto esperados = Esperados(corpo);
            // The named element is out of place within its parent, so it is taken off the path and
            // what the validator wanted there goes in. If xNome stands where IE was expected, IE
            // is reported as missing, not xNome as wrong.
            partes.pop_back();
            if (esperados.empty()) {
                // With nothing expected instead, the element itself is surplus and its name goes
                // back on, this time without a position.
                partes.push_back(nome);
                r.push_back({partes, "não deveria ser informado"});
            } else if (esperados.size() == 1) {
                partes.push_back(esperados.front());
                r.push_back({partes, "não informado"});
            } else {
                // Same encoding as for missing children, but with the choice placed under the
                // parent that remains after the pop.
                TFalha f{partes, "\x01"};
                f.caminho.push_back("");
                for (const auto& e : esperados) f.problema += e + "\x02";
                r.push_back(std::move(f));
            }
        } else {
            r.push_back({partes, Problema(corpo)});
        }
    }
    // The key must be built before SemPosicoes takes the positions out; afterwards infNFe[1]/chave
    // and infNFe[2]/chave would look alike and the second would be dropped as a repeat. Clean
    // names are needed because the tables have no positions.
    for (TFalha& f : r) {
        for (const auto& p : f.caminho) f.chave += "/" + p;
        f.caminho = SemPosicoes(f.caminho, f.linha);
    }
    return r;
}

// An empty string means the tables gave nothing for that part: without a tab the document's short
// name is printed, and an empty campo stands for a whole group.
struct TDito {
    std::string aba, grupo, campo;
};

// The tab, group and caption of an element by its path.
TDito Lugar(const std::vector<std::string>& caminho, const TTabela& doc)
{
    // Goes from the root to the element, letting deeper entries refine or replace what was found.
    // For CTe/infCte/rem/enderReme/cMun the first two are unknown and skipped, rem gives "Dados"
    // and "Remetente", enderReme extends the group to "Remetente › Endereço", and cMun gives
    // "Cidade".
    TDito d;
    const TTabela& comuns = camposComuns();
    // The document's table goes before the shared one. The pointers lead into static maps, so they
    // stay valid after the lookup.
    auto busca = [&](const std::string& chave) -> const TLugar* {
        if (auto it = doc.find(chave); it != doc.end()) return &it->second;
        if (auto it = comuns.find(chave); it != comuns.end()) return &it->second;
        return nullptr;
    };
    const std::size_t n = caminho.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& nome = caminho[i];
        // The empty mark of a choice has no place of its own.
        if (nome.empty()) continue;
        const TLugar* l = nullptr;
        // The pair with the parent is tried before the bare name, or entries such as ide/CFOP
        // would lose to the general "CFOP". The parent is the one directly above, whether or not a
        // table knows it.
        if (i > 0) l = busca(caminho[i - 1] + "/" + nome);
        if (!l) l = busca(nome);
        if (!l) {
            if (i + 1 == n) d.campo = nome;   // a field no table names: its tag
            continue;
        }
        // A tab starts a new place, so the group is set anew, even to empty, instead of being
        // appended to one on another tab.
        if (l->aba) {
            d.aba = l->aba;
            d.grupo = l->grupo ? l->grupo : "";
        } else if (l->grupo && !l->campo) {
            // A part of a group is appended to it, with the separator left out if no group came
            // before. NomeDoGrupo cuts at this same separator.
            d.grupo += std::string(d.grupo.empty() ? "" : " › ") + l->grupo;
        }
        // The caption must describe the last element: if that one is known but has no caption, one
        // left by an element above is cleared. The empty result tells the caller that a group is
        // meant.
        if (l->campo) d.campo = l->campo;
        else if (i + 1 == n) d.campo.clear();
    }
    return d;
}

// A group's name as the screen calls it (the choice of children of a group).
std::string NomeDoGrupo(const std::vector<std::string>& pai, const std::string& filho, const TTabela& doc)
{
    // Works on a copy of the parent's path, so `pai` can be used again for the other children of
    // the choice.
    auto c = pai;
    c.push_back(filho);
    const TDito d = Lugar(c, doc);
    if (!d.campo.empty()) return d.campo;
    if (!d.grupo.empty()) {
        // Keeps the innermost group: "Remetente › Endereço" becomes "Endereço". The 5 is the
        // separator's size in bytes, two blanks plus the three UTF-8 bytes of "›", and has to
        // change if the separator does.
        const auto p = d.grupo.rfind(" › ");
        return p == std::string::npos ? d.grupo : d.grupo.substr(p + 5);
    }
    // Reached when a table knows the name but the path yields neither caption nor group, as for
    // disp standing alone; the tag is then better than an empty name.
    return filho;
}

std::string Lista(const std::vector<std::string>& nomes)
{
    // The first name gets no prefix, even when it is also the last: "A", "A ou B", "A, B ou C".
    std::string r;
    for (std::size_t i = 0; i < nomes.size(); ++i)
        r += (i == 0 ? "" : i + 1 == nomes.size() ? " ou " : ", ") + nomes[i];
    return r;
}

} // namespace

std::string ErrosSchemaParaUsuario(const std::string& mensagens, TTelaDocumento tela, const std::string& sigla,
                                   std::size_t maximo)
{
    const TTabela& doc = tabela(tela);
    std::vector<std::string> linhas;
    std::set<std::string> vistos;
    for (const TFalha& f : Falhas(mensagens)) {
        // The validator may report one element twice, say for a facet and then for its type;
        // insert().second is false the second time, and the more precise line that came first
        // stays.
        if (!vistos.insert(f.chave).second) continue;   // the element's first failure says enough
        // Taking end() - 1 relies on Falhas returning no empty path. For an element given without
        // a path the parent is empty, and Lugar then finds no place.
        const std::vector<std::string> pai(f.caminho.begin(), f.caminho.end() - 1);
        TDito d = Lugar(f.caminho, doc);
        std::string texto;
        if (!f.problema.empty() && f.problema.front() == '\x01') {
            // One of several parts is wanted: said at the group that wants it.
            std::vector<std::string> nomes;
            std::string e;
            // Undoes the encoding made by Falhas: skip the leading \x01, collect characters, and
            // close a name at each \x02, translating it to its caption on the screen.
            for (char c : f.problema.substr(1)) {
                if (c == '\x02') {
                    nomes.push_back(NomeDoGrupo(pai, e, doc));
                    e.clear();
                } else {
                    e += c;
                }
            }
            // The place found earlier belonged to the path with the empty mark, so it is looked up
            // again for the parent. With CNPJ and CPF wanted under rem the line reads "• aba Dados
            // › Remetente: informe CNPJ ou CPF."
            d = Lugar(pai, doc);
            texto = "informe " + Lista(nomes) + ".";
        } else if (d.campo.empty() && f.problema == "não informado") {
            // A whole part missing (a list without rows): said at the group above it.
            const std::string nome = NomeDoGrupo(pai, f.caminho.back(), doc);
            // The name goes into the sentence, so the place is that of the parent. A missing
            // infMunCarrega under ide gives "Dados do MDF-e" as the place and "informe Informações
            // dos Municipios de Carregamento." as the text.
            d = Lugar(pai, doc);
            texto = "informe " + nome + ".";
        } else {
            // A group without a caption still needs a subject for the sentence, as in "o grupo não
            // deveria ser informado."
            texto = (d.campo.empty() ? std::string("o grupo") : d.campo) + " " + f.problema + ".";
        }
        // Without a tab the document's short name stands in as the place. The company's
        // registration appears under its own name, since it is another screen.
        std::string onde = d.aba.empty() ? sigla : d.aba == kEmpresa ? std::string(kEmpresa) : "aba " + d.aba;
        if (!d.grupo.empty()) onde += " › " + d.grupo;
        // For infDoc/infNFe[2]/chave the place reads "aba Documentos › Documento Fiscal Eletrônico
        // (linha 2)".
        if (!f.linha.empty()) onde += " (linha " + f.linha + ")";
        linhas.push_back("• " + onde + ": " + texto);
    }
    if (linhas.empty()) return mensagens;   // nothing the validator pinned on an element: as it came
    // Singular or plural follows the number of lines found, not the number shown.
    std::string r = "O " + sigla + " não foi enviado: corrija " + (linhas.size() == 1 ? "o campo abaixo" : "os campos abaixo") +
                    " na tela do " + sigla + ".\r\n";
    // The limit cuts what is printed, while the count below covers the rest: 12 lines with a
    // maximum of 10 print 10 and "… e mais 2 campo(s)." The subtraction is unsigned, so it depends
    // on the comparison before it. A maximum of 0 leaves the heading and the count.
    for (std::size_t i = 0; i < linhas.size() && i < maximo; ++i) r += "\r\n" + linhas[i];
    if (linhas.size() > maximo)
        r += "\r\n… e mais " + std::to_string(linhas.size() - maximo) + " campo(s).";
    return r;
}

} // namespace trandor::client
