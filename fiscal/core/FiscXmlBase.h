// Helpers of the readers that walk a TFiscXmlDocument: trimmed contents of
// attributes and nodes, field-code conversions, Booleans and enumerations
// from text, and the environment of the answers.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "common/DateTime.h"

namespace fisc {

class TFiscXmlNode;
class TFiscXmlAttribute;

enum class TFiscTipoAmbiente { taProducao, taHomologacao };

// The content read by a field code: text, 32- or 64-bit integer, decimal,
// date/time or Boolean.
using TConteudoNo = std::variant<std::string, int32_t, int64_t, double, trandor::DateTime, bool>;

std::string ConteudoDoAtributo(const TFiscXmlAttribute* atributo);
// Codes: 0/5 text, 1 int32, 2 int64, 3/4/15/18 date or date-time, 6…13
// decimals (2…8, 10 implied decimals with FloatIsIntString), 14 hh:mm:ss,
// 16 hhmmss, 17 DD/MM/YYYY, 19 Boolean, 20/21 always empty text,
// 22 MM/DD/YYYY; 23 and above raise EFiscXmlException.
TConteudoNo ConteudoDoNo(const TFiscXmlNode* no, int codigo);
std::string TextoBooleano(const std::string& texto);

template <class E>
E EnumeradoDeTexto(bool& ok, const std::string& texto, const std::vector<std::string>& textos,
                   const std::vector<E>& valores);

TFiscTipoAmbiente TipoAmbienteDeTexto(bool& ok, const std::string& texto);

// Content helpers of the variant, for callers that know the code they used.
inline std::string ComoTexto(const TConteudoNo& v) { return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string(); }
inline int32_t ComoInteiro(const TConteudoNo& v) { return std::holds_alternative<int32_t>(v) ? std::get<int32_t>(v) : 0; }
inline double ComoDecimal(const TConteudoNo& v) { return std::holds_alternative<double>(v) ? std::get<double>(v) : 0; }
inline trandor::DateTime ComoDataHora(const TConteudoNo& v) { return std::holds_alternative<trandor::DateTime>(v) ? std::get<trandor::DateTime>(v) : trandor::DateTime{}; }

bool IgualSemCaixaXml(const std::string& a, const std::string& b);

template <class E>
E EnumeradoDeTexto(bool& ok, const std::string& texto, const std::vector<std::string>& textos,
                   const std::vector<E>& valores) {
    ok = false;
    E r = valores.empty() ? E{} : valores.front();
    for (size_t i = 0; i < textos.size() && i < valores.size(); ++i)
        if (IgualSemCaixaXml(textos[i], texto)) {
            r = valores[i];
            ok = true;
        }
    return r;
}

} // namespace fisc
