// TANeR: reads a stored endorsement request back into its TANe.
#pragma once
#include "fiscal/ane/fdaANe.h"
#include "fiscal/core/fdlLeitor.h"

namespace fisc::ane {

class TANeR {
public:
    explicit TANeR(TANe* ane) : ANe(ane) {}
    TLeitor Leitor;
    TANe* ANe;
    bool LerXml();
};

} // namespace fisc::ane
