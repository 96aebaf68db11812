// The accounting registers of a company: account groups (nature and the
// structure mask of up to ten levels) and the chart of accounts (structural
// code split into levels, reduced code of analytic accounts, proposals of
// the next code).
#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/registers/uCadastros.h"
#include "client/registers/uControlCadastro.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForEditCadastro.h"
#include "client/registers/uPlanoContas.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uGlobais.h"

#include <QCheckBox>
#include <QLabel>
#include <QRegularExpressionValidator>

namespace trandor::client {

namespace {

using E = TEditor;
using R = TTipoRegra;

// Levels count from 1 to 10 in these names, while the vectors of levels further down are indexed
// from 0. The editor and field names must match what the declarations register.
std::string nivel(int k) { return "NIVEL" + std::to_string(k); }
std::string edNivel(int k) { return "Ed_Nivel_" + std::to_string(k); }

// ---- account groups

// The mask shown and saved: the non-empty levels joined by ".".
void atualizaMascara(TfForEditCadastro& f)
{
    // Blank levels are skipped without leaving a double dot: "#", "", "##" gives "#.##".
    QString m;
    for (int k = 1; k <= 10; ++k) {
        const QString t = f.Ed<QLineEdit>(edNivel(k))->text().trimmed();
        // While nothing has been collected the text is taken as it is, so the mask never starts
        // with a dot.
        if (m.isEmpty()) m = t;
        else if (!t.isEmpty()) m += "." + t;
    }
    f.Ed<QLabel>("LbModelo")->setText(m);
}

TDeclCadastro planoGrupos()
{
    TDeclCadastro d;
    d.Stem = "Plano_Grupos";
    d.Classe = "TfSMPlano_Grupos";
    d.Recurso = "Plano_Grupos";
    d.Titulo = "Grupo de Contas";
    d.Acao = "ActListPlano_Grupos";
    d.Listagem = TListagem_PlanoGrupos;
    d.PorEmpresa = true;
    d.Tabela = "PLANO_GRUPOS";
    d.PropoeCodigo = true;
    d.MsgDadosSistema =
        "Não há registros de Planos de Grupos cadastrados.\r\nDeseja carregar registros disponibilizados pelo sistema?";
    auto& e = d.Edicao;
    e.CustomName = "PLANO_GRUPOS";
    e.Chave = "PLANO_GRUPOS_ID";
    e.Titulo = d.Titulo;
    e.Campos = {Cp("ID_INTERNO", "Código", E::Spin, "EdCodInterno", "Código"),
                Cp("DESCRICAO", "Descrição da Conta", E::Texto, "Ed_Descricao", "Descrição"),
                Cp("NATUREZA_GRUPO_ID", "Natureza", E::ComboItens, "Fr_NaturezaGrupo", "Natureza do Grupo")
                    .Cat("Plano_Contas_NatGrupo")};
    // The limit of ten levels is repeated in atualizaMascara, gravaNiveis and NiveisDaLinha, and
    // has to change in all of them together.
    for (int k = 1; k <= 10; ++k)
        e.Campos.push_back(Cp(nivel(k), QString("Nivel %1").arg(k), E::Mascara, edNivel(k), QString("Nível %1").arg(k))
                               .G("Níveis")
                               .Dica("Caracteres Aceitos: Apenas o #"));
    // Nobody types the mask: atualizaMascara writes the label from the level editors.
    e.Campos.push_back(Cp("MASCARA", "Máscara", E::Rotulo, "LbModelo",
                          "Exemplo de como ficará a Mascara das Contas Contábeis")
                           .G("Níveis"));
    // The first three levels are required; levels 4 to 10 may stay blank.
    e.Regras = {{R::ValorPositivo, "ID_INTERNO"},
                {R::Nome, "DESCRICAO"},
                {R::ItemCombo, "NATUREZA_GRUPO_ID"},
                {R::TextoEssencial, "NIVEL1"},
                {R::TextoEssencial, "NIVEL2"},
                {R::TextoEssencial, "NIVEL3"}};
    e.MontaEdicao = [](TfForEditCadastro& f) {
        for (int k = 1; k <= 10; ++k) {
            auto* ed = f.Ed<QLineEdit>(edNivel(k));
            // The pattern has to match the whole text, so only "#" can be typed, and an empty
            // level is still accepted. The editor owns its validator.
            ed->setValidator(new QRegularExpressionValidator(QRegularExpression("#*"), ed));
            // textChanged also fires when code fills an editor, not just on typing, so the label
            // follows in both cases.
            QObject::connect(ed, &QLineEdit::textChanged, &f, [&f] { atualizaMascara(f); });
        }
    };
    d.Grade = {"PLANO_GRUPOS", "PLANO_GRUPOS_ID",
               {{"ID_INTERNO", "Código", tdNenhum, ta_Centro},
                {"DESCRICAO", "Descrição da Conta", tdNenhum, ta_Centro},
                {"NATUREZA_GRUPO", "Natureza", tdNenhum, ta_Centro},
                {"MASCARA", "Máscara", tdNenhum, ta_Centro}}};
    for (int k = 1; k <= 10; ++k)
        d.Grade.Colunas.push_back({nivel(k), QString("Nivel %1").arg(k), tdNenhum, ta_Centro});
    return d;
}

// ---- chart of accounts

// The group chosen: its nature, and the structural editor typed through its mask.
void aplicaGrupo(TfForEditCadastro& f)
{
    // Runs when a group is selected, when an account is loaded and from propoeConta; with no group
    // chosen it leaves the editors alone.
    auto* grupo = f.Ed<TfFrEditCombo>("Fr_GrupoContas");
    if (grupo->GetValorToInteger() <= 0) return;
    // The account takes over the nature of its group, replacing what the editor held.
    f.Ed<TfFrComboDataset>("Fr_NaturezaGrupo")
        ->SetValor(Valor(int64_t(grupo->ValorFieldToInteger("NATUREZA_GRUPO_ID"))));
    const std::string mascara = grupo->ValorField("MASCARA");
    // A mask of "#.##.###" is set as "!#.##.###;0;_". A group without a mask leaves the editor
    // with the one it had.
    if (!mascara.empty()) f.Ed<TMaskEdit>("Ed_Estrutural")->SetEditMask("!" + mascara + ";0;_");
}

// The reduced code is typed only for an analytic account.
void aplicaAnalitica(TfForEditCadastro& f)
{
    // Unticking the box erases the reduced code, and ticking it again does not bring it back.
    const bool analitica = f.Ed<QCheckBox>("Cb_ContaAnalitica")->isChecked();
    auto* reduzido = f.Ed<QLineEdit>("Ed_Reduzido");
    reduzido->setEnabled(analitica);
    if (!analitica) reduzido->clear();
}


// A new account takes the account chosen in the list as its model.
void propoeConta(TfForEditCadastro& f)
{
    auto& l = f.Dm->Lista();
    // With no list open or no row in it there is no model, and the new account starts without a
    // proposal.
    if (!l.active() || l.isEmpty()) return;
    const int64_t grupo = l.fieldByName("PLANO_GRUPOS_ID").asInteger();
    f.Ed<TfFrEditCombo>("Fr_GrupoContas")->SetValor(std::to_string(grupo));
    // Must come before the structural code is filled in, because it sets the mask that the digits
    // go through.
    aplicaGrupo(f);
    // Set after aplicaGrupo so that the nature stored in the model account prevails over that of
    // the group.
    f.Ed<TfFrComboDataset>("Fr_NaturezaGrupo")->SetValor(Valor(l.fieldByName("NATUREZA_GRUPO_ID").asInteger()));
    f.Ed<TfFrComboDataset>("Fr_NaturezaConta")->SetValor(Valor(l.fieldByName("NATUREZA_CONTA_ID").asInteger()));
    const std::string proposta =
        RetornaProximaConta(EmpresaId, static_cast<int>(l.fieldByName("PLANO_CONTAS_ID").asInteger()));
    // The separators belong to the mask, so only digits are passed on: "1.01.003" becomes
    // "101003".
    std::string digitos;
    for (char c : proposta)
        if (c >= '0' && c <= '9') digitos += c;
    f.Ed<TMaskEdit>("Ed_Estrutural")->setText(QString::fromStdString(digitos));
    // The last digit decides: 1.01.003 is proposed as analytic, 1.01.000 is not, and neither is an
    // empty proposal.
    const bool analitica = !proposta.empty() && proposta.back() >= '1' && proposta.back() <= '9';
    f.Ed<QCheckBox>("Cb_ContaAnalitica")->setChecked(analitica);
    // Called directly because toggled fires only when the tick changes; if the box already had
    // this state, the reduced editor would not be adjusted.
    aplicaAnalitica(f);
    // The server is asked for a reduced number only when the account will use one.
    if (analitica)
        f.Ed<QLineEdit>("Ed_Reduzido")
            ->setText(QString::fromStdString(RetornaProximoNumeroReduzido(EmpresaId)));
}

// The levels of the structural code: NIVEL1 a number, NIVEL2 … NIVEL10 texts with their zeros.
bool gravaNiveis(TControlCadastro& c)
{
    // Splits the dotted form of the code: "1.01.002" gives NIVEL1 = 1, NIVEL2 = "01", NIVEL3 =
    // "002" and empty text in the rest.
    auto& t = *c.FDataset;
    std::string resto = t.fieldByName("ESTRUTURAM").asString();
    for (int k = 1; k <= 10; ++k) {
        std::string parte;
        const auto ponto = resto.find('.');
        if (ponto == std::string::npos) {
            parte = resto;
            // Once the code runs out, the remaining levels get empty text, which wipes levels left
            // from a longer code.
            resto.clear();
        } else {
            parte = resto.substr(0, ponto);
            resto = resto.substr(ponto + 1);
        }
        auto* f = t.findField(nivel(k));
        // The part has already been cut off, so a level without a field does not shift the
        // following ones.
        if (!f) continue;
        if (k == 1) {
            int64_t n = 0;
            // Being a number, the first level loses leading zeros, and text that is not a number
            // is stored as 0.
            f->setInteger(ValorParaInteiro(Valor(parte), n) ? n : 0);
        } else {
            f->setString(parte);
        }
    }
    return true;
}

TDeclCadastro planoContas()
{
    TDeclCadastro d;
    d.Stem = "Plano_Contas";
    d.Classe = "TfSMPlano_Contas";
    d.Recurso = "Plano_Contas";
    d.Titulo = "Plano de Contas";
    d.Acao = "ActListPlano_Contas";
    d.Listagem = TListagem_PlanoContas;
    d.PorEmpresa = true;
    d.Tabela = "PLANO_CONTAS";
    d.MsgDadosSistema =
        "Não há registros de Planos de Contas cadastrados.\r\nDeseja carregar registros disponibilizados pelo sistema?";
    auto& e = d.Edicao;
    e.CustomName = "PLANO_CONTAS";
    e.Chave = "PLANO_CONTAS_ID";
    e.Titulo = d.Titulo;
    e.Grupos = {"Grupo de Contas", "Dados"};
    // One editor feeds two fields: ESTRUTURA and, through another mode, ESTRUTURAM, whose dots
    // gravaNiveis and the grid depend on.
    e.Campos = {Cp("PLANO_GRUPOS_ID", "Grupo de Contas", E::Lookup, "Fr_GrupoContas")
                    .Lista(TListagem_PlanoGrupos)
                    .G("Grupo de Contas"),
                Cp("ESTRUTURA", "Código Estrutural", E::Mascara, "Ed_Estrutural", "Estrutural"),
                Cp("ESTRUTURAM", "Código Estrutural", E::Externo, "Ed_Estrutural").Modo(cmEd_Padrao3),
                Cp("REDUZIDO", "Reduzido", E::Texto, "Ed_Reduzido", "Reduzido"),
                Cp("CONTA_ANALITICA", "Conta Analitica", E::Check, "Cb_ContaAnalitica")
                    .Itens({"Conta Analítica"})
                    .Modo(cmCheckB_Boolean),
                Cp("DESCRICAO", "Descrição da Conta", E::Texto, "Ed_Descricao", "Descrição"),
                Cp("NATUREZA_CONTA_ID", "Natureza Contábil", E::ComboItens, "Fr_NaturezaConta", "Natureza de Conta")
                    .Cat("MovContab_TipoLan"),
                Cp("NATUREZA_GRUPO_ID", "Natureza do Grupo", E::ComboItens, "Fr_NaturezaGrupo",
                   "Natureza de Grupo de Contas")
                    .Cat("Plano_Contas_NatGrupo"),
                Cp("DOC_CLI_FOR", "Documento do Cliente/Fornecedor", E::Texto, "Ed_Doc_Cli_For",
                   "Doc. Cliente/Fornecedor")
                    .Tam(14)};
    // The rule for REDUZIDO names CONTA_ANALITICA as its condition, in step with aplicaAnalitica,
    // which disables the editor for other accounts.
    e.Regras = {{R::EditCombo, "PLANO_GRUPOS_ID"},
                {R::TextoEssencial, "ESTRUTURA"},
                {R::TextoEssencial, "REDUZIDO", 0, "CONTA_ANALITICA"},
                {R::TextoEssencial, "DESCRICAO"},
                {R::ItemCombo, "NATUREZA_CONTA_ID"},
                {R::ItemCombo, "NATUREZA_GRUPO_ID"}};
    e.MontaEdicao = [](TfForEditCadastro& f) {
        QObject::connect(f.Ed<QCheckBox>("Cb_ContaAnalitica"), &QCheckBox::toggled, &f, [&f] { aplicaAnalitica(f); });
        QObject::connect(f.Ed<TfFrEditCombo>("Fr_GrupoContas"), &TfFrEditComboDataset::selecionado, &f,
                         [&f] { aplicaGrupo(f); });
        // No signal has fired yet when the screen is built, so the first state is set by hand.
        aplicaAnalitica(f);
    };
    e.AntesIncluir = propoeConta;
    // Only enables or disables the reduced editor; calling aplicaAnalitica here would erase the
    // code of a loaded account that is not analytic.
    e.AoCarregar = [](TfForEditCadastro& f) {
        aplicaGrupo(f);
        f.Ed<QLineEdit>("Ed_Reduzido")->setEnabled(f.Ed<QCheckBox>("Cb_ContaAnalitica")->isChecked());
    };
    // gravaNiveis reads ESTRUTURAM from the row, so it has to run after the editors have been
    // written there.
    e.AposGravarDados = gravaNiveis;
    d.Grade = {"PLANO_CONTAS", "PLANO_CONTAS_ID",
               {{"ESTRUTURAM", "Código Estrutural", tdNenhum, ta_Centro},
                {"REDUZIDO", "Reduzido", tdNenhum, ta_Centro},
                {"DESCRICAOC", "Descrição da Conta"},
                {"ANALITICA_TXT", "Conta Analitica", tdNenhum, ta_Centro},
                {"NATUREZA_GRUPO", "Natureza do Grupo", tdNenhum, ta_Centro},
                {"NATUREZA_CONTA", "Natureza Contábil", tdNenhum, ta_Centro},
                {"DOC_CLI_FOR", "Documento do Cliente/Fornecedor", tdNenhum, ta_Centro}},
               true,
               "",
               "ANALITICA_TXT"};
    return d;
}

} // namespace

// Turns the server's answer into text whether it comes as a string or an integer; any other kind,
// null included, becomes an empty string, which propoeConta takes as no proposal.
std::string chamaPlano(const std::string& metodo, const std::vector<std::string>& args)
{
    auto r = TProxyServidor("TfSMPlano_Contas").Chama(metodo, args);
    if (r.is_string()) return r.get<std::string>();
    if (r.is_number_integer()) return std::to_string(r.get<int64_t>());
    return {};
}

std::string RetornaProximaConta(int AEmp_Cod, int APlano_Contas_Id)
{
    return chamaPlano("RetornaProximaConta", {std::to_string(AEmp_Cod), std::to_string(APlano_Contas_Id)});
}

std::string RetornaProximoNumeroReduzido(int AEmp_Cod)
{
    return chamaPlano("RetornaProximoNumeroReduzido", {std::to_string(AEmp_Cod)});
}

// The result has ten entries whatever the row holds, with empty text for a null or absent level,
// so callers may index it without checking its size.
std::vector<std::string> NiveisDaLinha(platform::dataset::Dataset& t)
{
    std::vector<std::string> r;
    for (int k = 1; k <= 10; ++k) {
        auto* f = t.findField(nivel(k));
        r.push_back(f && !f->isNull() ? QString::fromStdString(f->asString()).trimmed().toStdString() : std::string());
    }
    return r;
}

namespace {
// Leading zeros do not count ("007" is 7), and blank or non-numeric text is 0, the same as a level
// filled with zeros.
int64_t numero(const std::string& s)
{
    bool ok = false;
    const auto n = QString::fromStdString(s).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}
// Dropping blanks closes gaps, so positions in the result match the original levels only if the
// blanks were all at the end.
std::vector<std::string> preenchidos(const std::vector<std::string>& aNivel)
{
    std::vector<std::string> r;
    for (const auto& n : aNivel)
        if (!QString::fromStdString(n).trimmed().isEmpty()) r.push_back(QString::fromStdString(n).trimmed().toStdString());
    return r;
}
std::string junta(const std::vector<std::string>& partes)
{
    std::string r;
    for (const auto& p : partes) r += (r.empty() ? "" : ".") + p;
    return r;
}
} // namespace

// Given 1, 01, 002 with 1.01.007 as the last row under 1.01, the result is "1.01.008". The levels
// must be at most ten, since they are compared with the ten of a row.
std::string RetornaConta_Seguinte(const std::vector<std::string>& aNivel)
{
    const auto niveis = preenchidos(aNivel);
    const int n = static_cast<int>(niveis.size());
    int m = 0;
    // m counts the levels above zero; a level such as "000" is a place still to be filled.
    for (const auto& v : niveis)
        if (numero(v) > 0) ++m;
    if (n == 0) return {};
    auto& dm = DmCadastro(DeclCadastro("Plano_Contas"));
    dm.Consultar(0);
    auto& t = dm.Lista();
    // the last row whose first n - 1 levels are those given
    std::vector<std::string> ultima;
    // The last match in list order wins, not the highest number, so the result relies on the rows
    // coming in code order. The walk leaves the list at its end.
    for (t.first(); !t.eof(); t.next()) {
        const auto linha = NiveisDaLinha(t);
        bool igual = true;
        // Levels are compared as text, so "1" and "01" are different.
        for (int k = 0; k < n - 1 && igual; ++k) igual = linha[k] == niveis[k];
        if (igual) ultima = linha;
    }
    // For 1, 01, 002 all three levels are above zero and the last one grows; for 1, 01, 000 m is
    // 2, which points at the zero level.
    const int posicao = n == m ? n - 1 : m;   // the level that grows (0-based)
    // With no row under the same levels, numbering starts at 1.
    const int64_t novo = ultima.empty() ? 1 : numero(ultima[posicao]) + 1;
    auto partes = niveis;
    if (posicao < n) {
        // Padded to the width of the level given, so 8 becomes "008". rightJustified does not cut,
        // so 99 in a two-digit level grows to "100".
        const QString valor = QString::number(novo).rightJustified(static_cast<int>(niveis[posicao].size()), '0');
        partes[posicao] = valor.toStdString();
    }
    return junta(partes);
}

// Keeps the upper levels and fills the last one with zeros of the same width: 1, 01, 002 gives
// "1.01.000".
std::string RetornaConta_Superior(const std::vector<std::string>& aNivel)
{
    const auto niveis = preenchidos(aNivel);
    if (niveis.empty()) return {};
    std::vector<std::string> partes(niveis.begin(), niveis.end() - 1);
    partes.push_back(std::string(niveis.back().size(), '0'));
    return junta(partes);
}

void DeclaraCadastrosContabeis(std::vector<const TDeclCadastro*>& r)
{
    // The array is static and never grows, so the pointers to its elements stay valid in the list.
    static const TDeclCadastro lista[] = {planoGrupos(), planoContas()};
    for (const auto& d : lista) r.push_back(&d);
}

} // namespace trandor::client
