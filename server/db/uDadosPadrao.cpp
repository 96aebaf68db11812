/*
 * Fills a database with its default records: departments, standard history texts and a chart of
 * accounts. Each loader inserts from constant tables and commits at the end, so a failure discards
 * that transaction, returns false and passes the text through the optional erro. The chart takes
 * two transactions, since its accounts need the ids of groups committed before them.
 * ExtraiNivelEstrutura cuts both the group mask and the account codes into the ten level columns.
 */
#include "server/db/uDadosPadrao.h"

#include "common/uFuncoes.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "server/db/uLookupsBanco.h"

#include <iostream>

namespace trandor::serverdb {

namespace ds = platform::dataset;

namespace {

// codigo is written to ID_INTERNO as it stands; it is not the table's generated key.
struct Departamento {
    int codigo;
    const char* descricao;
};
const Departamento kDepartamentos[] = {
    {1, "ADMINISTRAÇÃO"}, {2, "ATENDIMENTO AO CLIENTE"}, {3, "COMERCIAL"}, {4, "COMPRAS"},
    {5, "CONTABILIDADE"}, {6, "DIRETORIA"}, {7, "EXPEDIÇÃO"}, {8, "FINANCEIRO"}, {9, "FISCAL"},
    {10, "LOGÍSTICA"}, {11, "MANUTENÇÃO"}, {12, "MARKETING"}, {13, "ORÇAMENTO"}, {14, "RECEPÇÃO"},
    {15, "RECURSOS HUMANOS"},
};

// codigo has two uses: it becomes the group's ID_INTERNO, and it is matched with the first digit
// of an account code to find the account's group.
struct Grupo {
    int codigo;
    const char* descricao;
    const char* natureza;   // caption of "Plano_Contas_NatGrupo"
};
// Codes must stay within 1 to 4, because CarregaPlanoContas uses them as indexes into an array of
// five ids.
const Grupo kGrupos[] = {
    {1, "ATIVO", "01 - Contas de Ativo"},
    {2, "PASSIVO", "02 - Contas de Passivo"},
    {3, "RESULTADO DO EXERCICIO", "04 - Contas de Resultado"},
    {4, "APURACAO DE RESULTADO", "09 - Outras"},
};
// Six levels separated by dots. Cut up for the group row, it gives N1 to N6 as #, #, #, ##, ## and
// ####, and N7 to N10 as empty text.
constexpr const char* kMascara = "#.#.#.##.##.####";

// Changes only the letters a to z. The bytes of accented UTF-8 letters fall outside that range and
// stay intact, so "Depósito" becomes "DEPóSITO".
std::string maiusculasAscii(std::string s)
{
    for (auto& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A null pointer means the caller does not want the text.
void informa(std::string* erro, const std::string& texto)
{
    if (erro)
        *erro = texto;
}

} // namespace

// Returns the part before the first dot and removes it, dot included, from the argument, so
// repeated calls walk through the levels. "1.2.01" gives "1", "2", "01" and from then on empty
// text, which is why callers can always ask for ten levels.
std::string ExtraiNivelEstrutura(std::string& texto)
{
    if (AparaTexto(texto).empty()) {
        texto.clear();
        return {};
    }
    const auto p = texto.find('.');
    if (p == std::string::npos) {
        std::string nivel = texto;
        texto.clear();
        return nivel;
    }
    std::string nivel = texto.substr(0, p);
    texto.erase(0, p + 1);
    return nivel;
}

// All departments go in or none do. There is no check for existing rows, so a second call attempts
// the same inserts again.
bool CarregaDepartamentos(platform::firebird::Attachment& banco, std::string* erro)
{
    platform::firebird::Transaction tx(banco);
    try {
        platform::firebird::Query q(tx, "INSERT INTO DEPARTAMENTO (ID_INTERNO, DESCRICAO) VALUES (:ID_INTERNO, :DESCRICAO)");
        for (const auto& d : kDepartamentos) {
            q.setInteger("ID_INTERNO", d.codigo).setString("DESCRICAO", d.descricao);
            q.execute();
        }
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        const std::string msg = std::string("Erro no Carregamento de Departamento: ") + e.what();
        std::cerr << msg << '\n';
        informa(erro, msg);
        return false;
    }
}

bool CarregaHistoricosPadrao(platform::firebird::Attachment& banco, int64_t empresa, std::string* erro)
{
    // Longer descriptions for the first four entries of kHistoricosPadrao, matched by position.
    // Changing the order or the number here also means changing the i < 4 test below.
    static const char* const kDescricoesLongas[] = {
        "VALOR COMPRA CONFORME NF NR", "PAGAMENTO DE DUPLICATA NR", "RECEBIMENTO DUPLICATA NR",
        "PAGAM. DESPESAS COMBUSTIVEIS CONFORME NF NR"};
    platform::firebird::Transaction tx(banco);
    try {
        platform::firebird::Query existe(tx, "SELECT COUNT(*) FROM HIST_PAD WHERE EMPRESAS_ID = :EMP");
        existe.setInteger("EMP", empresa);
        auto d = existe.open();
        d.first();
        // A single existing row for the company is enough to leave its list alone. Nothing has
        // been written at this point, so returning without a commit loses nothing.
        if (d.field(0).asInteger() > 0)
            return true;
        platform::firebird::Query q(tx, "INSERT INTO HIST_PAD (EMPRESAS_ID, HISTORICO, DESCRICAO) "
                                        "VALUES (:EMP, :HISTORICO, :DESCRICAO)");
        for (int i = 0; i < kQtdHistoricosPadrao; ++i) {
            q.setInteger("EMP", empresa).setString("HISTORICO", kHistoricosPadrao[i]);
            q.setString("DESCRICAO", i < 4 ? kDescricoesLongas[i] : kHistoricosPadrao[i]);
            q.execute();
        }
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        informa(erro, e.what());
        return false;
    }
}

// The groups are committed before the accounts start, so they remain in the database when the
// accounts fail.
bool CarregaPlanoContas(platform::firebird::Attachment& banco, int64_t empresa, std::string* erro)
{
    // 1. The groups.
    {
        platform::firebird::Transaction tx(banco);
        try {
            platform::firebird::Query q(
                tx, "INSERT INTO PLANO_GRUPOS (EMPRESAS_ID, ID_INTERNO, DESCRICAO, NIVEL1, NIVEL2, NIVEL3, NIVEL4, "
                    "NIVEL5, NIVEL6, NIVEL7, NIVEL8, NIVEL9, NIVEL10, MASCARA, NATUREZA_GRUPO_ID) VALUES (:EMP, "
                    ":ID_INTERNO, :DESCRICAO, :N1, :N2, :N3, :N4, :N5, :N6, :N7, :N8, :N9, :N10, :MASCARA, :NAT)");
            for (const auto& g : kGrupos) {
                std::string resto = kMascara;
                q.setInteger("EMP", empresa).setInteger("ID_INTERNO", g.codigo).setString("DESCRICAO", g.descricao);
                for (int n = 1; n <= 10; ++n)
                    q.setString("N" + std::to_string(n), ExtraiNivelEstrutura(resto));
                q.setString("MASCARA", kMascara);
                q.setInteger("NAT", Retorna_ItemComboID(tx, g.natureza, "Plano_Contas_NatGrupo"));
                q.execute();
            }
            tx.commit();
        } catch (const std::exception& e) {
            informa(erro, e.what());
            return false;
        }
    }
    // 2. The accounts.
    platform::firebird::Transaction tx(banco);
    try {
        const int64_t debito = Retorna_ItemComboID(tx, "Débito", "MovContab_TipoLan");
        const int64_t credito = Retorna_ItemComboID(tx, "Crédito", "MovContab_TipoLan");
        // Indexed by group code, so slot 0 is unused. The ids are looked up by description within
        // the company, from the rows committed in the first step.
        int64_t idGrupo[5] = {0, 0, 0, 0, 0};
        for (const auto& g : kGrupos)
            idGrupo[g.codigo] = Retorna_ID(tx, "PLANO_GRUPOS", "PLANO_GRUPOS_ID", "DESCRICAO", g.descricao, empresa, 0);
        int64_t natGrupo[4];
        // The order matters, as ng below picks from this list by position. It differs from the
        // natures in kGrupos: it includes "03" and leaves out "09".
        const char* natGrupoCaption[4] = {"01 - Contas de Ativo", "02 - Contas de Passivo", "03 - Patrimônio Liquido",
                                          "04 - Contas de Resultado"};
        for (int i = 0; i < 4; ++i)
            natGrupo[i] = Retorna_ItemComboID(tx, natGrupoCaption[i], "Plano_Contas_NatGrupo");

        platform::firebird::Query q(
            tx, "INSERT INTO PLANO_CONTAS (EMPRESAS_ID, ESTRUTURA, ESTRUTURAM, CONTA_ANALITICA, REDUZIDO, NIVEL1, "
                "NIVEL2, NIVEL3, NIVEL4, NIVEL5, NIVEL6, NIVEL7, NIVEL8, NIVEL9, NIVEL10, NATUREZA_CONTA_ID, "
                "NATUREZA_GRUPO_ID, DESCRICAO, PLANO_GRUPOS_ID, DOC_CLI_FOR) VALUES (:EMP, :ESTRUTURA, :ESTRUTURAM, "
                ":ANALITICA, :REDUZIDO, :N1, :N2, :N3, :N4, :N5, :N6, :N7, :N8, :N9, :N10, :NAT_CONTA, :NAT_GRUPO, "
                ":DESCRICAO, :GRUPO, NULL)");
        int reduzido = 0;
        for (int i = 0; i < kQtdPlanoContasPadrao; ++i) {
            const auto& c = kPlanoContasPadrao[i];
            const std::string codigo = c.Codigo;
            // The code without its dots becomes a number: "1.1.1.01.01.0001" gives 11101010001.
            // That is too large for 32 bits, hence stoll.
            std::string digitos;
            for (char ch : codigo)
                if (ch != '.')
                    digitos += ch;
            // A code ending in "0000" is a summary account and gets N; "1.1.1.01.01.0001" gets S.
            // The length test comes first so that substr is not given a negative start, and codes
            // under four characters count as S.
            const bool analitica = codigo.size() < 4 || codigo.substr(codigo.size() - 4) != "0000";
            const int primeiro = codigo[0] - '0';
            q.setInteger("EMP", empresa).setInteger("ESTRUTURA", std::stoll(digitos)).setString("ESTRUTURAM", codigo);
            q.setString("ANALITICA", analitica ? "S" : "N");
            // Only analytic accounts use up a short number, so these run 1, 2, 3 without gaps
            // while summary accounts hold NULL.
            if (analitica)
                q.setString("REDUZIDO", std::to_string(++reduzido));
            else
                q.setNull("REDUZIDO");
            std::string resto = codigo;
            for (int n = 1; n <= 10; ++n) {
                const std::string nivel = ExtraiNivelEstrutura(resto);
                // The first level is bound as an integer and the others as text, which keeps
                // leading zeros such as "01".
                if (n == 1)
                    q.setInteger("N1", nivel.empty() ? 0 : std::stoll(nivel));
                else
                    q.setString("N" + std::to_string(n), nivel);
            }
            char natureza = c.Natureza;
            // A blank means the table gives no nature, so the first digit decides: 1 and 3 are
            // debit, the rest credit. A given nature other than D is bound as credit.
            if (natureza == ' ')
                natureza = (primeiro == 1 || primeiro == 3) ? 'D' : 'C';
            q.setInteger("NAT_CONTA", natureza == 'D' ? debito : credito);
            // Index into natGrupo. A code starting with 1 gives 0, "2.4" gives 2, other codes
            // under 2 give 1, and the remaining ones keep 3.
            int ng = 3;
            if (primeiro == 1)
                ng = 0;
            else if (primeiro == 2)
                ng = codigo.rfind("2.4", 0) == 0 ? 2 : 1;
            q.setInteger("NAT_GRUPO", natGrupo[ng]);
            q.setString("DESCRICAO", maiusculasAscii(AparaTexto(c.Descricao)));
            // The range test protects the array index; a first digit outside 1 to 4 is stored with
            // group 0.
            q.setInteger("GRUPO", primeiro >= 1 && primeiro <= 4 ? idGrupo[primeiro] : 0);
            q.execute();
        }
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        informa(erro, e.what());
        return false;
    }
}

} // namespace trandor::serverdb
