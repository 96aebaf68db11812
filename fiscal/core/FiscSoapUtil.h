// Reading the answers of SOAP services: the content of an element of the
// body and the XML character entities of a text answer.
#pragma once
#include <string>

namespace fisc {

// The content of the first element of that name (letter case ignored, any
// namespace prefix); empty when absent.
std::string SepararDados(const std::string& texto, const std::string& elemento);
// The five XML character entities (and "&#45;") decoded.
std::string DecodificarEntidadesXml(std::string s);
// gzip stream (no file name, time 0) of the bytes: the compressed message
// of the synchronous submissions.
std::string CompactarGzip(const std::string& dados);

} // namespace fisc
