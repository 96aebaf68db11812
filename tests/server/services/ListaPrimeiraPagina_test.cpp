// The first page of every register list, as the list screens read it before
// the whole list: "Limite" gives the last rows of the list, in the list's
// order, at most that many; a limit that is no positive number is left out.
// Walks every published class on the register engine. The page of the
// clients is read along an index, without sorting the company's rows.
#include "ApoioCadastros.h"

#include "bench/Semeadura.h"
#include "server/core/RegistroClasses.h"
#include "server/services/uSMCadastro.h"
#include "server/services/uSMClientes.h"

using namespace trandor::test;
using trandor::server::RegistroClasses;
using trandor::server::TfSMCadastro;

namespace {

class ListaPrimeiraPagina : public CadastrosTeste {
protected:
    static void SetUpTestSuite()
    {
        CadastrosTeste::SetUpTestSuite();
        emp_ = inteiro("SELECT EMPRESAS_ID FROM EMPRESAS WHERE ID_INTERNO = 71");
        if (emp_ > 0)
            return;
        auto b = srv_->banco();
        platform::firebird::Transaction tx(*b);
        platform::firebird::Query e(
            tx, "INSERT INTO EMPRESAS (EMPRESAS_ID, NOME, ID_INTERNO) VALUES (0, 'Páginas', 71) RETURNING EMPRESAS_ID");
        e.execute();
        emp_ = std::get<int64_t>(e.returnedValue("EMPRESAS_ID"));
        // Parties of the three kinds the parties' registers list, each with its address.
        platform::firebird::Query c(
            tx, "INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, ID_INTERNO, NOME, TIPO_PESSOA, CNPJ, TIPOCADASTRO_ID,"
                " STATUS) VALUES (0, :EMP, :N, :NOME, 'J', :CNPJ,"
                " (SELECT MIN(ITEMSCOMBO_ID) FROM ITEMSCOMBO WHERE NOMECAMPO = 'TipoCadastro_Cliente' AND CAPTION = :TIPO),"
                " 'S') RETURNING CLIENTES_ID");
        platform::firebird::Query en(
            tx, "INSERT INTO ENDERECO (ENDERECO_ID, CLIENTES_ID, TIPO_ENDERECO_ID, STATUS, CEP, LOGRADOURO, NUMERO,"
                " MUNICIPIOS_ID, PAISES_ID) VALUES (0, :CLI, (SELECT MIN(ITEMSCOMBO_ID) FROM ITEMSCOMBO WHERE"
                " NOMECAMPO = 'Tipo_Endereco' AND CAPTION = 'Principal'), 'S', '01001000', :RUA, '1', 1, 1)");
        int n = 0;
        for (const auto& [tipo, quantos] : {std::pair{"Cliente", 7}, {"Fornecedor", 4}, {"Logistica", 3}})
            for (int i = 0; i < quantos; ++i, ++n) {
                c.set("EMP", platform::dataset::Value{emp_});
                c.set("N", platform::dataset::Value{int64_t{100 + n}});
                // Names out of key order: a list ordered by name is not the key order.
                c.set("NOME", platform::dataset::Value{std::string(tipo) + " " + std::to_string((n * 7) % 13)});
                c.set("CNPJ", platform::dataset::Value{trandor::bench::CNPJValido(7100 + n)});
                c.set("TIPO", platform::dataset::Value{std::string(tipo)});
                c.execute();
                en.set("CLI", c.returnedValue("CLIENTES_ID"));
                en.set("RUA", platform::dataset::Value{"Rua " + std::to_string(n)});
                en.execute();
            }
        tx.commit();
    }
    static int64_t emp_;
};
int64_t ListaPrimeiraPagina::emp_ = 0;

// The rows of a list answer (none for the wire's empty dataset).
std::vector<Json> linhas(const Json& lista, const std::string& chave)
{
    std::vector<Json> r;
    for (const auto& l : lista)
        if (l.is_object() && l.contains(chave) && !l[chave].is_null() && l[chave] != 0)
            r.push_back(l);
    return r;
}

} // namespace

TEST(OrdemInvertida, EachTermTurnedRoundThenTheKeyDescending)
{
    using trandor::server::OrdemInvertida;
    struct Caso {
        const char* ordem;
        const char* invertida;
    } casos[] = {
        {"", "C.ID DESC"},
        {"C.NOME", "C.NOME DESC, C.ID DESC"},
        {"C.NOME DESC", "C.NOME ASC, C.ID DESC"},
        {"c.nome asc", "c.nome DESC, C.ID DESC"},
        {"C.NOME DESCENDING", "C.NOME ASC, C.ID DESC"},
        {"C.NOME NULLS LAST", "C.NOME DESC NULLS FIRST, C.ID DESC"},
        {"C.NOME DESC NULLS FIRST", "C.NOME ASC NULLS LAST, C.ID DESC"},
        {"TM.TITULO_ID, TM.INDICE, TM.DATA_VENC",
         "TM.TITULO_ID DESC, TM.INDICE DESC, TM.DATA_VENC DESC, C.ID DESC"},
        {"COALESCE(C.A, C.B), C.DESCRICAO", "COALESCE(C.A, C.B) DESC, C.DESCRICAO DESC, C.ID DESC"},
        // A name that ends in the letters of a direction is no direction.
        {"C.TIPO_DESC", "C.TIPO_DESC DESC, C.ID DESC"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(OrdemInvertida(c.ordem, "C.ID"), c.invertida) << c.ordem;
}

TEST_F(ListaPrimeiraPagina, EveryRegisterListAnswersItsLastRowsInItsOrder)
{
    int registros = 0, comLinhas = 0;
    for (const auto& classe : RegistroClasses::instancia().classes()) {
        auto resolvida = RegistroClasses::instancia().resolve(classe, "EchoString");
        if (!resolvida)
            continue;
        auto instancia = resolvida->criar();
        const auto* cadastro = dynamic_cast<const TfSMCadastro*>(instancia.get());
        if (!cadastro)
            continue;
        const auto& d = cadastro->Declaracao();
        ++registros;
        const std::string caminho =
            base(classe) + d.area + "/" + (d.colunaEmpresa.empty() ? std::string("0") : std::to_string(emp_));
        const Json inteira = get(caminho);
        const std::vector<Json> todas = linhas(inteira, d.chave);
        if (todas.size() >= 3)
            ++comLinhas;
        for (const int limite : {1, 2, 3, 1000000}) {
            const Json pagina = get(caminho + "?Limite=" + std::to_string(limite));
            if (todas.empty()) {
                EXPECT_EQ(pagina, inteira) << caminho << " Limite=" << limite;
                continue;
            }
            const size_t n = std::min(todas.size(), static_cast<size_t>(limite));
            const std::vector<Json> esperadas(todas.end() - static_cast<std::ptrdiff_t>(n), todas.end());
            EXPECT_EQ(linhas(pagina, d.chave), esperadas) << caminho << " Limite=" << limite;
        }
        // A limit that is no positive number: the whole list.
        for (const char* nada : {"0", "-2", "abc", "", "3x", "99999999999999999999"})
            EXPECT_EQ(get(caminho + "?Limite=" + nada), inteira) << caminho << " Limite=" << nada;
    }
    EXPECT_GE(registros, 15);
    EXPECT_GE(comLinhas, 4);   // the parties' three lists and the registers the database is seeded with
}

TEST_F(ListaPrimeiraPagina, TheClientsPageIsReadAlongTheKeyNotSorted)
{
    // The engine's own plan of the statement the page runs.
    const auto& d = trandor::server::TfSMClientes::DeclaracaoClientes();
    auto b = srv_->banco();
    platform::firebird::Transaction tx(*b);
    platform::firebird::Query q(tx, d.sqlLista + " ORDER BY " +
                                        trandor::server::OrdemInvertida(d.ordem, d.alias + "." + d.chave) +
                                        " ROWS :LIMITE_PRIMEIRA_PAGINA");
    // The statement's own plan is its last line (the lines before are its subqueries').
    const std::string plano = q.plan();
    const std::string principal = plano.substr(plano.rfind("PLAN "));
    EXPECT_NE(principal.find("C ORDER IX_CLIENTES_ID_DESC"), std::string::npos) << plano;
    EXPECT_EQ(principal.find("SORT"), std::string::npos) << plano;
}

// A detail reads each child's rows of its parent through the index of the
// link: never by walking the child table's key index in order (the cost of
// reading every row of the table, whatever the parent holds).
TEST_F(ListaPrimeiraPagina, EveryChildOfOneParentIsReadByTheLinkNotAlongTheKey)
{
    auto b = srv_->banco();
    platform::firebird::Transaction tx(*b);
    int vistos = 0;
    for (const auto& classe : RegistroClasses::instancia().classes()) {
        auto resolvida = RegistroClasses::instancia().resolve(classe, "EchoString");
        if (!resolvida)
            continue;
        auto instancia = resolvida->criar();
        const auto* cadastro = dynamic_cast<const TfSMCadastro*>(instancia.get());
        if (!cadastro)
            continue;
        for (const auto& f : cadastro->Declaracao().filhos) {
            platform::firebird::Query q(tx, trandor::server::SqlFilhoDoPai(f));
            const std::string plano = q.plan();
            EXPECT_EQ(plano.find(f.alias + " ORDER "), std::string::npos) << classe << " " << f.nome << ": " << plano;
            EXPECT_NE(plano.find(f.alias + " INDEX ("), std::string::npos) << classe << " " << f.nome << ": " << plano;
            ++vistos;
        }
    }
    EXPECT_GE(vistos, 8);
}

// The detail of every register with children, read by one statement: its
// row as the list shows it, and each child's rows of it in key order; a key
// the company does not hold answers no row.
TEST_F(ListaPrimeiraPagina, EveryRegisterDetailIsItsListRowWithItsChildren)
{
    // Contacts and a second address for some of the parties.
    const int64_t cliente = inteiro("SELECT MAX(CLIENTES_ID) FROM CLIENTES WHERE EMPRESAS_ID = ?", {emp_});
    {
        auto b = srv_->banco();
        platform::firebird::Transaction tx(*b);
        platform::firebird::Query(tx, "INSERT INTO ENDERECO (ENDERECO_ID, CLIENTES_ID, STATUS, CEP, LOGRADOURO, "
                                      "MUNICIPIOS_ID, PAISES_ID) SELECT 0, CLIENTES_ID, 'S', '01001000', 'Rua 2', 1, 1 "
                                      "FROM CLIENTES WHERE EMPRESAS_ID = " + std::to_string(emp_))
            .execute();
        for (int i = 0; i < 3; ++i)
            platform::firebird::Query(tx, "INSERT INTO CONTATOS (CONTATOS_ID, CLIENTES_ID, NOME_CONTATO) VALUES (0, " +
                                              std::to_string(cliente - i) + ", 'Contato " + std::to_string(i) + "')")
                .execute();
        tx.commit();
    }
    int vistos = 0, linhasVistas = 0;
    for (const auto& classe : RegistroClasses::instancia().classes()) {
        auto resolvida = RegistroClasses::instancia().resolve(classe, "EchoString");
        if (!resolvida)
            continue;
        auto instancia = resolvida->criar();
        const auto* cadastro = dynamic_cast<const TfSMCadastro*>(instancia.get());
        if (!cadastro || !cadastro->Declaracao().temDetalhes || cadastro->Declaracao().filhos.empty())
            continue;
        const auto& d = cadastro->Declaracao();
        ++vistos;
        const std::string empresa = d.colunaEmpresa.empty() ? std::string() : std::to_string(emp_) + "/";
        const std::vector<Json> todas = linhas(get(base(classe) + d.area + "/" + (empresa.empty() ? "0" : empresa)), d.chave);
        for (const Json& daLista : todas) {
            const int64_t id = daLista[d.chave].get<int64_t>();
            const Json detalhe = get(base(classe) + d.area + "_Detalhes/" + empresa + std::to_string(id));
            ASSERT_TRUE(detalhe.is_array() && detalhe.size() == 1) << classe << " " << id << ": " << detalhe.dump();
            Json linha = detalhe[0];
            for (const auto& f : d.filhos) {
                ASSERT_TRUE(linha.contains(f.nome)) << classe << " " << id;
                std::vector<int64_t> chaves;
                for (const Json& c : linhas(linha[f.nome], f.chave))
                    chaves.push_back(c[f.chave].get<int64_t>());
                std::vector<int64_t> guardadas;
                auto b = srv_->banco();
                platform::firebird::Transaction tx(*b);
                auto ds = platform::firebird::Query(tx, "SELECT " + f.chave + " FROM " + f.tabela + " WHERE " +
                                                            f.ligacao + " = " + std::to_string(id) + " ORDER BY " +
                                                            f.chave)
                              .open();
                for (ds.first(); !ds.eof(); ds.next())
                    guardadas.push_back(ds.field(0).asInteger());
                EXPECT_EQ(chaves, guardadas) << classe << " " << id << " " << f.nome;
                // The children as the list nests them, when it does.
                if (daLista.contains(f.nome))
                    EXPECT_EQ(linha[f.nome], daLista[f.nome]) << classe << " " << id << " " << f.nome;
                linha.erase(f.nome);
            }
            Json semFilhos = daLista;
            for (const auto& f : d.filhos)
                semFilhos.erase(f.nome);
            EXPECT_EQ(linha, semFilhos) << classe << " " << id;
            ++linhasVistas;
        }
        // A key that is not the company's row.
        EXPECT_TRUE(linhas(get(base(classe) + d.area + "_Detalhes/" + empresa + "2147483000"), d.chave).empty())
            << classe;
    }
    EXPECT_GE(vistos, 5);
    EXPECT_GE(linhasVistas, 14);   // the parties of the company, at least
}
