// TDistDFeInt: the request distDFeInt of the authorities' national
// distribution service, asking for everything after the last NSU received,
// for one NSU or for one document by key. The CT-e and MDF-e engines create
// it with their own tags (key element and group, message group, whether the
// author's state is written).
#pragma once
#include <string>

#include "fiscal/core/fdlConversao.h"
#include "fiscal/core/fdlGerador.h"

namespace fisc {

class TDistDFeInt {
public:
    TDistDFeInt(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg,
                std::string AtagconsChDFe, std::string AtagchDFe, bool AGerarcUFAutor);

    TGerador Gerador;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    int cUFAutor = 0;
    std::string CNPJCPF;
    std::string ultNSU;
    std::string NSU;
    std::string Chave;

    // Writes the request into Gerador.ArquivoFormatoXML; true when the
    // generator recorded no alert.
    bool GerarXML();
    // YYYYMMDDhhmmss of now + "-con-dist-dfe.xml".
    std::string ObterNomeArquivo() const;

private:
    std::string Versao, NameSpace, tagGrupoMsg, tagconsChDFe, tagchDFe;
    bool GerarcUFAutor;
};

// An NSU as the service wants it: the text's value as a 32-bit number (0 when
// empty, not a number or above 2147483647), 15 digits with leading zeros.
std::string NSUComZeros(const std::string& nsu);

} // namespace fisc
