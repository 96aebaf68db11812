// The shared document-status policy: for each kind and letter the enabled
// actions, the edit caption, the delete skip and the row colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/framework/uPoliticaStatus.h"

using namespace trandor::client;
using enum TAcaoStatus;

namespace {

// One expected row of the policy: a document kind and status letter, with everything the policy
// must answer for them.
struct Caso {
    TTipoDocStatus tipo;
    const char* letra;
    std::vector<TAcaoStatus> habilitadas;
    bool somenteLeitura;
    bool deleteIgnora;
    const char* cor;   // background as #rrggbb, "" for none
};

// The full list of actions is what lets the test check the disabled ones too. Its order must match
// the names in Nome, which pairs the two by position.
const std::vector<TAcaoStatus> kTodas = {Deletar, Emitir, Imprimir, Cancelar, ImprimirEvento, Email,
                                         Exportar, Averbacao, GerarDerivado, Encerrar, Consultar};

// Turns an action into text for failure messages only. An action added to kTodas needs a name at
// the same index, or the lookup reads past the names; one not in kTodas gives "?".
std::string Nome(TAcaoStatus a)
{
    static const char* nomes[] = {"Deletar", "Emitir", "Imprimir", "Cancelar", "ImprimirEvento",
                                  "Email", "Exportar", "Averbacao", "GerarDerivado", "Encerrar", "Consultar"};
    for (std::size_t i = 0; i < kTodas.size(); ++i)
        if (kTodas[i] == a) return nomes[i];
    return "?";
}

} // namespace

TEST(PoliticaStatus, AcoesLeituraExclusaoECorPorTipoELetra)
{
    using T = TTipoDocStatus;
    // Besides the plain letters, " A " shows that blanks around the letter are ignored, and CT-e
    // "I" expects the same as an empty letter. The same letter can differ by kind: "A" is green
    // for CT-e but yellow for MDF-e, where green belongs to "E".
    const std::vector<Caso> casos = {
        // CT-e
        {T::CTe, "", {Deletar, Emitir, Exportar}, false, false, ""},
        {T::CTe, "D", {Deletar, Emitir, Exportar}, false, false, "#84cafd"},
        {T::CTe, "N", {Deletar, Emitir, Exportar}, false, false, ""},
        {T::CTe, " A ", {Imprimir, Cancelar, Email, Exportar, Averbacao, GerarDerivado}, true, true, "#ceffce"},
        {T::CTe, "S", {Imprimir, Email, Exportar, Averbacao}, true, true, "#c0c0c0"},
        {T::CTe, "C", {Imprimir, ImprimirEvento, Email, Exportar}, true, true, "#f4b3b3"},
        {T::CTe, "U", {Exportar, Consultar}, true, true, ""},
        {T::CTe, "G", {Exportar}, true, true, "#800080"},
        {T::CTe, "I", {Deletar, Emitir, Exportar}, false, false, ""},
        // CT-e OS
        {T::CTeOS, "", {Deletar, Emitir, Exportar}, false, false, ""},
        {T::CTeOS, "A", {Imprimir, Cancelar, Email, Exportar}, true, true, "#ceffce"},
        {T::CTeOS, "S", {Imprimir, Email, Exportar}, true, true, "#c0c0c0"},
        {T::CTeOS, "C", {Imprimir, ImprimirEvento, Email, Exportar}, true, true, "#f4b3b3"},
        {T::CTeOS, "U", {Exportar, Consultar}, true, true, ""},
        {T::CTeOS, "G", {Exportar}, true, true, "#800080"},
        {T::CTeOS, "D", {Deletar, Emitir, Exportar}, false, false, "#84cafd"},
        // MDF-e
        {T::MDFe, "", {Deletar, Emitir, Exportar}, false, false, ""},
        {T::MDFe, "A", {Imprimir, Cancelar, Encerrar, Email, Exportar}, true, true, "#ffffc6"},
        {T::MDFe, "S", {Imprimir, Email, Exportar}, true, true, "#c0c0c0"},
        {T::MDFe, "P", {Emitir, Imprimir, Exportar}, true, true, "#ffb062"},
        {T::MDFe, "C", {Imprimir, ImprimirEvento, Email, Exportar}, true, true, "#f4b3b3"},
        {T::MDFe, "E", {Imprimir, ImprimirEvento, Email, Exportar}, true, true, "#ceffce"},
        {T::MDFe, "U", {Exportar, Consultar}, true, true, ""},
        {T::MDFe, "G", {Exportar}, true, true, "#800080"},
        {T::MDFe, "D", {Deletar, Emitir, Exportar}, false, false, "#84cafd"},
    };
    for (const auto& c : casos) {
        // Names the kind and letter in each failure, since all the rows share the same checks.
        SCOPED_TRACE(std::string("tipo ") + std::to_string(static_cast<int>(c.tipo)) + " letra '" + c.letra + "'");
        const auto& p = PoliticaStatus(c.tipo, c.letra);
        for (auto a : kTodas) {
            // The set must match exactly. For CT-e "U" only Exportar and Consultar may be enabled,
            // so the other nine actions are checked to be off.
            const bool esperado = std::find(c.habilitadas.begin(), c.habilitadas.end(), a) != c.habilitadas.end();
            EXPECT_EQ(HabilitaAcao(c.tipo, true, c.letra, a), esperado) << Nome(a);
            // With no rows in the list no action is enabled, whatever the letter says.
            EXPECT_FALSE(HabilitaAcao(c.tipo, false, c.letra, a)) << Nome(a) << " without rows";
        }
        EXPECT_EQ(p.somenteLeitura, c.somenteLeitura);
        // The caption follows the read-only flag while there are rows; without rows it is
        // "Visualizar" even for an editable letter such as "D".
        EXPECT_STREQ(CaptionEdicao(c.tipo, true, c.letra), c.somenteLeitura ? "Visualizar" : "Editar");
        EXPECT_STREQ(CaptionEdicao(c.tipo, false, c.letra), "Visualizar");
        EXPECT_EQ(p.deleteIgnora, c.deleteIgnora);
        // A row the focused-row delete refuses is skipped in a selection too.
        EXPECT_EQ(p.deleteIgnora, !p.Permite(Deletar));
        // The style is optional: a pair of background and text colour, or nothing when the row
        // keeps its usual look.
        const auto estilo = EstiloStatus(c.tipo, c.letra);
        if (*c.cor == '\0') {
            EXPECT_FALSE(estilo.has_value());
        } else {
            // Must stop here when there is no style, because the next lines dereference it.
            ASSERT_TRUE(estilo.has_value());
            EXPECT_EQ(estilo->first.name().toStdString(), c.cor);
            // Denied rows are purple with white text, the others black text.
            EXPECT_EQ(estilo->second, QColor(std::string(c.letra) == "G" ? Qt::white : Qt::black));
        }
    }
}
