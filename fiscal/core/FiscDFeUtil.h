// Routines every fiscal-document engine needs around a document: the
// validators of the codes the layouts carry, the city lookups, the 44-digit
// access key (build, check digit, validate, format, take apart), the random
// numeric code, the technical-responsible and delivery-proof digests, and the
// small XML helpers of signing and schema validation. Thread-safe.
//
// Access key (positions from 1): 1-2 state, 3-6 YYMM, 7-20 CNPJ (or 000 +
// CPF), 21-22 model, 23-25 series, 26-34 number, 35 emission type, 36-43
// numeric code, 44 modulo-11 check digit.
#pragma once
#include <initializer_list>
#include <istream>
#include <string>
#include <string_view>

#include "common/DateTime.h"
#include "fiscal/core/FiscSSLXmlSign.h"

namespace fisc {

// --- validators (never raise) ------------------------------------------------

bool ValidarCodigoUF(int codigo);              // 27 states, 90 and 91
bool ValidarUF(std::string_view uf);           // 27 abbreviations and "EX", upper case
bool ValidarCodigoMunicipio(int codigo);
bool ValidarCNPJ(std::string_view cnpj);
bool ValidarCPF(std::string_view cpf);
bool ValidarCNPJouCPF(std::string_view documento);
bool ValidarIE(std::string_view ie, std::string_view uf);
bool ValidarISUF(std::string_view isuf);       // SUFRAMA registration
bool ValidarGTIN(std::string_view gtin);
bool ValidarPrefixoGTIN(std::string_view gtin);
bool ValidarNumeros(std::string_view s);
bool ValidarAAMM(std::string_view aamm);
// The two year-window checks read the current year; anoAtual (four digits)
// replaces it when given.
bool ValidarnRE(std::string_view nre, int anoAtual = 0);
bool ValidarnDraw(std::string_view ndraw, int anoAtual = 0);
bool ValidarRECOPI(std::string_view recopi);
bool ValidarNVE(std::string_view nve);
bool ValidarModNF(int modelo, double versao);
bool ValidarListaServicos(int codigo);
// 1: a listed country code; 0: unlisted but its check digit holds; -1: neither.
int ValidarCodigoPais(int codigo);

// --- city lookups -----------------------------------------------------------

// Name of the city with that code (empty when none) and its state in xUF.
// The folder is accepted for compatibility (the table is compiled in). With
// levantarExcecao an error of the table is raised as EFiscDFeException.
std::string ObterNomeMunicipio(int codigo, std::string& xUF, std::string_view pasta = {},
                               bool levantarExcecao = false);
// Code of the first city of the state whose name matches (see TFiscIBGE), or 0.
// An empty name or an unknown state raises EFiscException.
int ObterCodigoMunicipio(std::string_view nome, std::string_view uf, std::string_view pasta = {});

// --- access key ---------------------------------------------------------------

// codigo 0 or -1 asks for a new random code; a code below -1 is written as zeros.
std::string MontarChaveAcesso(int cUF, std::string_view cnpjCpf, int serie,
                              const trandor::DateTime& dataEmissao, int numero, int tpEmis,
                              int codigo, int modelo);
// A code drawn from the system's cryptographic random source, 0 … 10^n − 2,
// until ValidarCodigoDFe accepts it. tamanho must be 7 or 8.
int GerarCodigoDFe(int numero, int tamanho = 8);
// True when the code differs from the number and from the 20 forbidden codes
// of its length (repeated digits, ascending runs); false for other lengths.
bool ValidarCodigoDFe(int codigo, int numero, int tamanho = 8);
// Check digit of exactly 43 digits; false for anything else.
bool CalcularDVChaveAcesso(std::string_view chave43, int& digito);
// The characters of a typed or prefixed key ("MDFe3526…", "3526 1234 …"):
// digits and letters (upper-cased, the places of an alphanumeric CNPJ) with
// punctuation and a leading document prefix dropped.
std::string NormalizarChaveAcesso(std::string_view chave);
bool ValidarChave(std::string_view chave);
// Why `chave` cannot be the access key of a document of one of the models
// `modelos` (55 NF-e, 57 CT-e, 58 MDF-e, 65 NFC-e, 67 CT-e OS): empty, not
// 44 characters, characters a key cannot hold, a model not among them, a
// check digit that does not agree with the other 43; in the clerk's words
// ("o dígito verificador da chave não confere: …"). Empty when it can.
// Blanks and punctuation typed inside the key are not counted.
std::string ConfereChaveAcesso(std::string_view chave, std::initializer_list<int> modelos);
// The document a model number names ("NF-e" for 55, "CT-e" for 57 …); the
// number itself for another one.
std::string NomeDoModelo(int modelo);
std::string FormatarChaveAcessoGrupos(std::string_view chave);
std::string FormatarNumeroDocumento(std::string_view numero);

int ExtrairUFChaveAcesso(std::string_view chave);
std::string ExtrairModeloChaveAcesso(std::string_view chave);
int ExtrairSerieChaveAcesso(std::string_view chave);
int ExtrairTipoEmissaoChaveAcesso(std::string_view chave);
// Raises std::invalid_argument when the model positions are not numeric.
int ExtrairCodigoChaveAcesso(std::string_view chave);
int ExtrairDigitoChaveAcesso(std::string_view chave);
std::string ExtrairCNPJCPFChaveAcesso(std::string_view chave);

// --- digests (SHA-1, Base64; texts in Windows-1252) ---------------------------

std::string CalcularHashCSRT(std::string_view csrt, std::string_view chave);
// Raises EFiscDFeException "Dados não especificados" for empty data.
std::string CalcularHashDados(std::string_view dados, std::string_view chave);
std::string CalcularHashDados(std::istream& dados, std::string_view chave);
std::string CalcularHashArquivo(const std::string& caminho, std::string_view chave);

// --- XML helpers ----------------------------------------------------------------

bool XmlPossuiAssinatura(std::string_view xml);
// True when the XML declaration (within the first 50 characters) names the
// UTF-8 encoding, in any case.
bool XmlDeclaraUtf8(std::string_view xml);
// True when an XML text received from outside can be kept byte for byte as
// the document's text: valid UTF-8, with no declaration (after a byte-order
// mark and blanks) or one that declares UTF-8 or no encoding.
bool XmlGuardavelComoRecebido(std::string_view xml);
// The enveloped XMLDSig template the signing back-end fills in.
std::string SignatureElement(std::string_view uri, bool addX509Data,
                             std::string_view idSignature = {},
                             std::string_view idSignatureValue = {},
                             TSSLDgst digest = TSSLDgst::dgstSHA1);
std::string ExtraiURI(std::string_view xml, std::string_view docElement = {},
                      std::string_view idAttr = "Id");
std::string ExtrairDFeXML(std::string_view xml, std::string_view grupo, std::string_view nameSpace);

// --- saved files ------------------------------------------------------------------

// The local date and time now as YYYYMMDDhhmmss: the prefix of the names of
// the files saved for a request and its answer.
std::string PrefixoArquivoAgora();
// True when pasta lies inside raiz (both made absolute, "." and ".." folded).
bool PastaDentroDe(const std::string& pasta, const std::string& raiz);
// The versao attribute of the first element that is not a declaration or a
// comment; empty when it has none.
std::string VersaoDaRaiz(const std::string& xml);

} // namespace fisc
