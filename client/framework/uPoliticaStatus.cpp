/*
 * Decides from constant tables what a document list may do with a row, how it is coloured and
 * whether it may be deleted. PoliticaStatus picks the table by kind and the row by letter, and the
 * action, caption, colour and deletion functions all read that row, so one table edit changes them
 * together. ExcluiDocumentos is the one function here with side effects: it moves the list's
 * cursor and calls the caller's delete function.
 */
#include "client/framework/uPoliticaStatus.h"

#include "client/shell/uDmPadrao.h"
#include "client/shell/uTrataErros.h"
#include "platform/dataset/Dataset.h"

#include <QString>

#include <algorithm>
#include <span>

namespace trandor::client {
namespace {

constexpr unsigned B(TAcaoStatus a) { return static_cast<unsigned>(a); }
// Folds the actions into one mask: Bits(Deletar, Emitir, Exportar) is 1 | 2 | 64 = 67. The closing
// 0u makes an empty list valid.
template <typename... A>
constexpr unsigned Bits(A... a) { return (B(a) | ... | 0u); }

using enum TAcaoStatus;
using E = TEstiloLinha;

// A document not yet emitted (also the default row of every kind).
constexpr unsigned kNaoEmitido = Bits(Deletar, Emitir, Exportar);

// CT-e. The first row is the default one.
constexpr TPoliticaStatus kCTe[] = {
    {"", kNaoEmitido, false, E::Nenhum, false},
    {"D", kNaoEmitido, false, E::Azul, false},
    {"A", Bits(Imprimir, Cancelar, Email, Exportar, Averbacao, GerarDerivado), true, E::VerdeLime, true},
    {"S", Bits(Imprimir, Email, Exportar, Averbacao), true, E::Cinza, true},
    {"C", Bits(Imprimir, ImprimirEvento, Email, Exportar), true, E::Vermelho, true},
    {"U", Bits(Exportar, Consultar), true, E::Nenhum, true},
    {"G", Bits(Exportar), true, E::Roxo, true},
};

// CT-e OS.
constexpr TPoliticaStatus kCTeOS[] = {
    {"", kNaoEmitido, false, E::Nenhum, false},
    {"D", kNaoEmitido, false, E::Azul, false},
    {"A", Bits(Imprimir, Cancelar, Email, Exportar), true, E::VerdeLime, true},
    {"S", Bits(Imprimir, Email, Exportar), true, E::Cinza, true},
    {"C", Bits(Imprimir, ImprimirEvento, Email, Exportar), true, E::Vermelho, true},
    {"U", Bits(Exportar, Consultar), true, E::Nenhum, true},
    {"G", Bits(Exportar), true, E::Roxo, true},
};

// MDF-e: "E" closed, "P" emitted in contingency (can still be sent).
constexpr TPoliticaStatus kMDFe[] = {
    {"", kNaoEmitido, false, E::Nenhum, false},
    {"D", kNaoEmitido, false, E::Azul, false},
    {"A", Bits(Imprimir, Cancelar, Encerrar, Email, Exportar), true, E::Amarelo, true},
    {"S", Bits(Imprimir, Email, Exportar), true, E::Cinza, true},
    {"P", Bits(Emitir, Imprimir, Exportar), true, E::Laranja, true},
    {"C", Bits(Imprimir, ImprimirEvento, Email, Exportar), true, E::Vermelho, true},
    {"E", Bits(Imprimir, ImprimirEvento, Email, Exportar), true, E::VerdeLime, true},
    {"U", Bits(Exportar, Consultar), true, E::Nenhum, true},
    {"G", Bits(Exportar), true, E::Roxo, true},
};

// The spans view constants that live as long as the program, which is why PoliticaStatus can
// return a reference into them.
std::span<const TPoliticaStatus> Tabela(TTipoDocStatus tipo)
{
    switch (tipo) {
    case TTipoDocStatus::CTe: return kCTe;
    case TTipoDocStatus::CTeOS: return kCTeOS;
    case TTipoDocStatus::MDFe: return kMDFe;
    }
    // Reached only by a value outside the enumeration.
    return kCTe;
}

// Narrows the view without copying, so the result still points into the caller's text and must not
// outlive it.
std::string_view Apara(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

} // namespace

const TPoliticaStatus& PoliticaStatus(TTipoDocStatus tipo, std::string_view letra)
{
    const auto tabela = Tabela(tipo);
    letra = Apara(letra);
    // The whole text must match, case included: "a" or "AC" does not find "A". A letter is also
    // looked up only within its kind, so "E" has a row for MDFe but takes the default one for CTe.
    if (!letra.empty())
        for (const auto& p : tabela)
            if (letra == p.letra)
                return p;
    // Each table must therefore keep its default row first. A letter without a row of its own gets
    // that row's rights, deletion included.
    return tabela.front();
}

bool HabilitaAcao(TTipoDocStatus tipo, bool temLinhas, std::string_view letra, TAcaoStatus acao)
{
    return temLinhas && PoliticaStatus(tipo, letra).Permite(acao);
}

const char* CaptionEdicao(TTipoDocStatus tipo, bool temLinhas, std::string_view letra)
{
    // The condition groups as (!temLinhas || somenteLeitura), so an empty list reads "Visualizar"
    // without consulting the table.
    return !temLinhas || PoliticaStatus(tipo, letra).somenteLeitura ? "Visualizar" : "Editar";
}

std::optional<QColor> CorDoEstilo(TEstiloLinha estilo)
{
    switch (estilo) {
    // No colour at all, which callers can tell apart from a white background.
    case TEstiloLinha::Nenhum: return std::nullopt;
    case TEstiloLinha::VerdeLime: return QColor(0xCE, 0xFF, 0xCE);
    case TEstiloLinha::Vermelho: return QColor(0xF4, 0xB3, 0xB3);
    case TEstiloLinha::Azul: return QColor(0x84, 0xCA, 0xFD);
    case TEstiloLinha::Cinza: return QColor(0xC0, 0xC0, 0xC0);
    case TEstiloLinha::Amarelo: return QColor(0xFF, 0xFF, 0xC6);
    case TEstiloLinha::Laranja: return QColor(0xFF, 0xB0, 0x62);
    case TEstiloLinha::Roxo: return QColor(0x80, 0x00, 0x80);
    }
    return std::nullopt;
}

std::optional<std::pair<QColor, QColor>> EstiloStatus(TTipoDocStatus tipo, std::string_view letra)
{
    const TEstiloLinha estilo = PoliticaStatus(tipo, letra).estilo;
    // Roxo is the one dark background and takes white text; the others take black. For CTe, "G"
    // gives white on purple, while "U" has the style Nenhum and gives no pair.
    if (auto cor = CorDoEstilo(estilo))
        return std::make_pair(*cor, QColor(estilo == TEstiloLinha::Roxo ? Qt::white : Qt::black));
    return std::nullopt;
}

void ExcluiDocumentos(TTipoDocStatus tipo, platform::dataset::Dataset& lista, const std::string& chave,
                      const std::vector<int>& ids, const std::function<bool(int)>& exclui)
{
    for (int id : ids) {
        // Locating also moves the cursor, and the status read below belongs to that row. An id
        // that is not in the list is passed over.
        if (!lista.locate({chave}, {platform::dataset::Value(int64_t{id})}))
            continue;
        // A list without this field yields an empty letter, which takes the default row.
        auto* f = lista.findField("C_STATUS");
        const std::string letra = f ? QString::fromStdString(f->asString()).trimmed().toStdString() : std::string();
        // An emitted, cancelled or in-use document is never deleted from the list.
        if (PoliticaStatus(tipo, letra).deleteIgnora)
            continue;
        // A false result ends the loop: later ids are not tried, and those already deleted stay
        // deleted.
        if (!exclui(id)) {
            if (!FalhaJaAvisada()) MensagemErro("Não foi possível excluir dados");   // not after the server's reason
            break;
        }
    }
}

} // namespace trandor::client
