/*
 * Formats the numeric layout version as an XML attribute with two decimals and a dot.
 */
#include "fiscal/mdfe/fdlMDFe.h"

#include "fiscal/core/fdlVariante.h"

namespace fisc::mdfe {

std::string TinfMDFe::VersaoStr() const
{
    const std::string v = versao <= 0 ? std::string("1.00") : FormatarDecimal(versao, 2, '.');
    return "versao=\"" + v + "\"";
}

} // namespace fisc::mdfe
