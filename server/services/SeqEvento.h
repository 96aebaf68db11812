// The sequence number (nSeqEvento) of the next event of one type for one
// document, from the XML of the events of that type already registered for
// it: the highest number they carry plus one, and never less than their
// count plus one (a stored XML without a readable number still counts as one
// registration). 1 when none was registered.
#pragma once
#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/dataset/Dataset.h"
#include "server/core/LogServidor.h"

namespace trandor::server {

// The highest nSeqEvento written in the XML (0 when there is none).
inline int64_t MaiorSeqEventoXML(const std::string& xml)
{
    int64_t maior = 0;
    const std::string tag = "nSeqEvento>";
    for (std::size_t p = xml.find(tag); p != std::string::npos; p = xml.find(tag, p + tag.size())) {
        // Only an opening tag: the character before the name is '<' or a prefix's ':'.
        if (p == 0 || (xml[p - 1] != '<' && xml[p - 1] != ':'))
            continue;
        int64_t n = 0;
        std::size_t i = p + tag.size();
        int digitos = 0;
        for (; i < xml.size() && xml[i] >= '0' && xml[i] <= '9' && digitos < 9; ++i, ++digitos)
            n = n * 10 + (xml[i] - '0');
        if (digitos > 0)
            maior = std::max(maior, n);
    }
    return maior;
}

inline int64_t ProximoSeqEvento(const std::vector<std::string>& xmlsRegistrados)
{
    int64_t maior = static_cast<int64_t>(xmlsRegistrados.size());
    for (const auto& x : xmlsRegistrados)
        maior = std::max(maior, MaiorSeqEventoXML(x));
    return maior + 1;
}

// The same from the rows `abre` answers (their first column: the XML of each
// registered event of that type for that document); 0 when they cannot be
// read (the failure is logged).
inline int ProximoSeqEventoRegistrado(const std::function<platform::dataset::Dataset()>& abre)
{
    try {
        platform::dataset::Dataset ds = abre();
        std::vector<std::string> xmls;
        for (ds.first(); !ds.eof(); ds.next())
            xmls.push_back(ds.field(0).isNull() ? std::string() : ds.field(0).asString());
        return static_cast<int>(ProximoSeqEvento(xmls));
    } catch (const std::exception& e) {
        LogErro(std::string("Retorna_NumeroSequencial: ") + e.what());
        return 0;
    }
}

} // namespace trandor::server
