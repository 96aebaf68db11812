// The schema validator's refusals as the clerk reads them: messages shaped
// as the validator writes them (the element's path, then libxml2's text)
// become the field, its group and its tab in Portuguese, one line each.
#include <gtest/gtest.h>

#include "client/cte/uErrosSchema.h"

using namespace trandor::client;

namespace {

// The braces are how libxml2 puts a namespace before an element name. Messages built with this
// prefix hold "{http" in the element and in the lists of expected children, so the check for
// "{http" in the first test covers both places.
const std::string kNs = "{http://www.portalfiscal.inf.br/cte}";

// Builds one line in the validator's form: Linha("/rodo/RNTRC", "RNTRC", "x") gives the path, then
// ": Element '", the namespace and RNTRC, then "': x". The path goes in without the namespace. No
// line break is added, so a test that joins several messages puts its own "\n" between them.
std::string Linha(const std::string& caminho, const std::string& elemento, const std::string& texto)
{
    return caminho + ": Element '" + kNs + elemento + "': " + texto;
}

} // namespace

// The same element name stands for different fields: xNome is "Nome" under rem but "Descrição"
// under Comp, so the path must decide. The wording follows the failure: length 0 reads "não
// informado", while length 1 against a minimum of 2 reads "com menos de 2 caracteres". In the infQ
// case the field told is the expected proPred, not the element that raised the error.
TEST(ErrosSchema, CadaElementoViraCampoGrupoEAbaDaTela)
{
    struct Caso {
        const char* nome;
        // Held as a std::string because Linha builds it at run time; the other two members only
        // point to literals.
        std::string mensagem;
        const char* esperado;
    } casos[] = {
        {"documentos do transporte",
         Linha("/CTe/infCte/infCTeNorm/infDoc", "infDoc",
               "Missing child element(s). Expected is one of ( " + kNs + "infNF, " + kNs + "infNFe, " + kNs +
                   "infOutros )."),
         "• aba Documentos › Documentos Relacionados ao Transporte: informe Nota Fiscal, Documento Fiscal "
         "Eletrônico ou Outros."},
        {"nome vazio do remetente",
         Linha("/CTe/infCte/rem/xNome", "xNome",
               "[facet 'minLength'] The value has a length of '0'; this underruns the allowed minimum length of '2'."),
         "• aba Dados › Remetente: Nome não informado."},
        {"bairro curto do destinatário",
         Linha("/CTe/infCte/dest/enderDest/xBairro", "xBairro",
               "[facet 'minLength'] The value has a length of '1'; this underruns the allowed minimum length of '2'."),
         "• aba Dados › Destinatário › Endereço: Bairro com menos de 2 caracteres."},
        {"CFOP fora do formato",
         Linha("/CTe/infCte/ide/CFOP", "CFOP",
               "[facet 'pattern'] The value '0' is not accepted by the pattern '[123567][0-9]([0-9][1-9]|[1-9][0-9])'."),
         "• aba Transporte › Natureza do Transporte: CFOP com o valor \"0\" fora do formato aceito."},
        {"UF de origem",
         Linha("/CTe/infCte/ide/UFIni", "UFIni",
               "[facet 'enumeration'] The value 'XX' is not an element of the set {'AC', 'AL', 'SP', 'EX'}."),
         "• aba Transporte › Origem do Transporte: UF com o valor \"XX\", que não é um dos aceitos."},
        {"produto predominante faltando",
         Linha("/CTe/infCte/infCTeNorm/infCarga/infQ", "infQ",
               "This element is not expected. Expected is ( " + kNs + "proPred )."),
         "• aba Carga › Carga: Produto Predominante não informado."},
        {"RNTRC da empresa, no modal",
         Linha("/rodo/RNTRC", "RNTRC",
               "[facet 'pattern'] The value '12' is not accepted by the pattern '[0-9]{8}|ISENTO'."),
         "• Cadastro da Empresa › Inscrições: RNTRC com o valor \"12\" fora do formato aceito."},
        {"componente sem descrição",
         Linha("/CTe/infCte/vPrest/Comp/xNome", "xNome",
               "[facet 'minLength'] The value has a length of '0'; this underruns the allowed minimum length of '1'."),
         "• aba Financeiro › Componentes do Valor da Prestação: Descrição não informado."},
    };
    for (const auto& c : casos) {
        // The case's message comes after a heading and a "TAG:" line, separated by CRLF. The
        // opening checked below stays in the singular ("o campo abaixo"), so these two lines must
        // not count as fields of their own.
        const std::string r = ErrosSchemaParaUsuario(
            "Falha na validação dos dados do Conhecimento: 12\r\nTAG:<ide><serie> ID:#8/serie(Série) - Nenhum valor informado.\r\n" +
                c.mensagem,
            TTelaDocumento::CTe, "CT-e");
        EXPECT_NE(r.find(c.esperado), std::string::npos) << c.nome << ":\n" << r;
        // rfind with position 0 can match only at the very start, so this checks that the answer
        // begins with the sentence, not just that it holds it.
        EXPECT_EQ(r.rfind("O CT-e não foi enviado: corrija o campo abaixo na tela do CT-e.", 0), 0u) << r;
        // None of the validator's own words may reach the clerk, including those from the heading
        // and the "TAG:" line.
        for (const char* tecnico : {"Element", "facet", "{http", "TAG:", "Expected", "Falha na validação"})
            EXPECT_EQ(r.find(tecnico), std::string::npos) << c.nome << ": " << tecnico << " in\n" << r;
    }
}

TEST(ErrosSchema, UmaLinhaPorCampoNoMaximoOPedidoEOQueNaoNomeiaElementoComoVeio)
{
    // The validator often says two things of one element: the field is told once.
    const std::string duas =
        Linha("/CTe/infCte/rem/xNome", "xNome",
              "[facet 'minLength'] The value has a length of '0'; this underruns the allowed minimum length of '2'.") +
        "\n" + Linha("/CTe/infCte/rem/xNome", "xNome", "[facet 'pattern'] The value '' is not accepted by the pattern 'x'.");
    const std::string r = ErrosSchemaParaUsuario(duas, TTelaDocumento::CTe, "CT-e");
    // The first and the last occurrence share one position, so the length error and the pattern
    // error on the same xNome did not give two lines.
    EXPECT_EQ(r.find("Remetente: Nome"), r.rfind("Remetente: Nome")) << r;

    std::string muitas;
    // XPath rows count from 1, hence i + 1. The paths differ only in that index, and they must
    // still count as 20 separate fields, not as repeats of one chave.
    for (int i = 0; i < 20; ++i)
        muitas += Linha("/CTe/infCte/infCTeNorm/infDoc/infNFe[" + std::to_string(i + 1) + "]/chave", "chave",
                        "[facet 'pattern'] The value '1' is not accepted by the pattern '[0-9]{44}'.") + "\n";
    // The last argument caps the lines written: of 20 fields 5 are told, and the closing line
    // counts the other 20 - 5 = 15. Row 2 is within the first five, so its line can be checked in
    // full.
    const std::string m = ErrosSchemaParaUsuario(muitas, TTelaDocumento::CTe, "CT-e", 5);
    EXPECT_NE(m.find("… e mais 15 campo(s)."), std::string::npos) << m;
    // The row of the list each one is in.
    EXPECT_NE(m.find("• aba Documentos › Documento Fiscal Eletrônico (linha 2): Chave de Acesso com o valor \"1\" fora "
                     "do formato aceito."),
              std::string::npos)
        << m;

    const std::string semElemento = "Arquivo de schema não encontrado: /opt/Schemas/cte_v4.00.xsd";
    // With no element named there is nothing to translate. The whole text must come back equal,
    // without the "não foi enviado" opening.
    EXPECT_EQ(ErrosSchemaParaUsuario(semElemento, TTelaDocumento::CTe, "CT-e"), semElemento);
}

// The screen passed in selects the tabs, so the document type and the path must be tested
// together. Linha writes only the CT-e namespace, which CT-e OS shares; the MDF-e messages are
// therefore put together by hand with their own.
TEST(ErrosSchema, MDFeECTeOSComAsAbasDeSuasTelas)
{
    const std::string ns = "{http://www.portalfiscal.inf.br/mdfe}";
    const std::string mdfe = "/MDFe/infMDFe/infDoc/infMunDescarga: Element '" + ns +
                             "infMunDescarga': Missing child element(s). Expected is one of ( " + ns + "infCTe, " + ns +
                             "infNFe, " + ns + "infMDFeTransp ).";
    const std::string r = ErrosSchemaParaUsuario(mdfe, TTelaDocumento::MDFe, "MDF-e");
    EXPECT_NE(r.find("aba Dados de Carga e Descarga › Informações dos Municipios de Descarga: informe"), std::string::npos)
        << r;
    // As with RNTRC in the first test, the road group's path starts at /rodo, with no document
    // element before it. Here the MDF-e screen leads it to the vehicle tab.
    const std::string placa = "/rodo/veicTracao/placa: Element '" + ns +
                              "placa': [facet 'pattern'] The value 'ABC' is not accepted by the pattern 'x'.";
    EXPECT_NE(ErrosSchemaParaUsuario(placa, TTelaDocumento::MDFe, "MDF-e")
                  .find("aba Veículos › Veículo Tração: Placa com o valor \"ABC\" fora do formato aceito."),
              std::string::npos);
    const std::string os = Linha("/CTeOS/infCte/toma/xNome", "xNome",
                                 "[facet 'minLength'] The value has a length of '0'; this underruns the allowed "
                                 "minimum length of '2'.");
    EXPECT_NE(ErrosSchemaParaUsuario(os, TTelaDocumento::CTeOS, "CT-e OS")
                  .find("• aba Dados Gerais › Tomador do Serviço: Nome não informado."),
              std::string::npos);
}
