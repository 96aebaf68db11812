// TLeitor: reads the fiscal XML texts (documents, events, authority answers)
// by plain text search, without a parser. A message reader cuts a group out
// of the text (rExtrai), then takes fields out of that group by tag (rCampo,
// rAtributo), each converted by its field kind. Groups nest through numbered
// levels (1 to 10), so a reader can cut "infProt" out of "retConsReci" and
// then read the fields of "infProt". Field tags are matched without regard
// to letter case; an opening tag may carry attributes.
#pragma once
#include <array>
#include <atomic>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/core/FiscDataHoraFuso.h"
#include "fiscal/core/fdlConversao.h"
#include "fiscal/core/fdlVariante.h"

namespace fisc {

// Hook that may take over the conversion of any field: receives the field
// kind, the upper-cased tag and the raw field text; when it sets `tratado`,
// `resultado` is the field's value. Not set by the system.
using TAoLerCampo = void (*)(TdfeTipoCampo tipo, const std::string& tag, const std::string& conteudo,
                             bool& tratado, TVariante& resultado);
extern std::atomic<TAoLerCampo> AoLerCampo;

class TLeitor {
public:
    std::string Arquivo;
    std::string Grupo;
    bool FloatIsIntString = false;

    // Loads a file: a UTF-8 byte-order mark is dropped; text that is not
    // valid UTF-8 is taken as Windows-1252; line breaks become CR LF and a
    // final line break is added. Returns true.
    bool CarregarArquivo(const std::string& CaminhoArquivo);
    // Takes the stream's text unchanged.
    bool CarregarArquivo(std::istream& Stream);

    // Cuts the item-th group opening with TagInicio and closing with TagFim
    // (TagInicio when blank) out of level nivel-1; stores it as level nivel
    // and as Grupo. An empty result means "not found".
    std::string rExtrai(int nivel, std::string_view TagInicio, std::string_view TagFim = {}, int item = 1);
    // The converted content of field TAG in Grupo; a stop tag that comes
    // before the field makes it read empty.
    TVariante rCampo(TdfeTipoCampo Tipo, std::string_view TAG, std::string_view TAGparada = {});
    std::string rCampoCNPJCPF(std::string_view TAGparada = {});
    // A date-time field (tcDatHor) with the UTC offset it carries ("-02:00";
    // "Z" is "+00:00"), kept so that it is written back as it was read.
    TDataHoraFuso rCampoDataHoraFuso(std::string_view TAG, std::string_view TAGparada = {});
    TVariante rAtributo(std::string_view Atributo, std::string_view Tag = {});
    // 1-based position of the last occurrence, 0 when none.
    int PosLast(std::string_view SubStr, std::string_view S) const;

    void GroupStore();
    void GroupRestore(bool ARemoveLast = true);

    const std::string& Nivel(int n) const { return fNivel_.at(static_cast<std::size_t>(n)); }

private:
    std::array<std::string, 11> fNivel_;
    std::vector<std::string> fGroup_;
};

} // namespace fisc
