#include "platform/rest/Dispatcher.h"

#include "platform/rest/Envelope.h"
#include "platform/rest/UrlCodec.h"

#include <nlohmann/json.hpp>

namespace platform::rest {

namespace {

void answerError(HttpResponse& res, int status, const std::string& message)
{
    res.status = status;
    res.contentType = "application/json";
    res.body = jsonString(message);
}

} // namespace

Dispatcher::Dispatcher(RestAccount account, Invoker invoker)
    : account_(std::move(account)), invoker_(std::move(invoker))
{
}

const std::string& Dispatcher::defaultPage()
{
    static const std::string page =
        "<html><head><title>DataSnap Server</title></head><body>DataSnap Server</body></html>";
    return page;
}

HeadAccess Dispatcher::checkHead(const HttpRequest& req, HttpResponse& res) const
{
    if (req.path.rfind("/datasnap", 0) != 0)
        return HeadAccess::Public;
    if (account_.acceptsHeader(req.header("Authorization")))
        return HeadAccess::Authenticated;
    res.status = 401;
    res.headers.emplace_back("WWW-Authenticate", "Basic realm=\"REST\"");
    res.contentType = "application/json";
    res.body = jsonString("Usuário ou senha inválidos");
    return HeadAccess::Refused;
}

void Dispatcher::handle(const HttpRequest& req, HttpResponse& res) const
{
    switch (req.accountAccepted ? HeadAccess::Authenticated : checkHead(req, res)) {
    case HeadAccess::Public:
        res.status = 200;
        res.contentType = "text/html";
        res.body = defaultPage();
        return;
    case HeadAccess::Refused:
        return;
    case HeadAccess::Authenticated:
        break;
    }
    auto segs = splitPath(req.path);
    if (segs.size() < 4 || segs[0] != "datasnap" || segs[1] != "rest" || segs[2].empty() || segs[3].empty()) {
        answerError(res, 404, "Caminho não encontrado: " + req.path);
        return;
    }
    std::string method;
    // A name written between double quotes is taken as it is, without the verb's prefix.
    if (segs[3].size() > 2 && segs[3].front() == '"' && segs[3].back() == '"')
        method = segs[3].substr(1, segs[3].size() - 2);
    else if (req.method == "GET" || req.method == "HEAD")
        method = segs[3];
    else if (req.method == "POST")
        method = "update" + segs[3];
    else if (req.method == "PUT")
        method = "accept" + segs[3];
    else if (req.method == "DELETE")
        method = "cancel" + segs[3];
    else {
        answerError(res, 405, "Método HTTP não suportado: " + req.method);
        return;
    }
    RestCall call{req, std::move(segs[2]), std::move(method), {},
                  (req.method == "GET" || req.method == "HEAD") ? req.query : req.body, &res};
    call.args.assign(std::make_move_iterator(segs.begin() + 4), std::make_move_iterator(segs.end()));

    // Answers are made per call (a settlement reached by GET among them):
    // no cache along the way may keep or replay one.
    res.headers.emplace_back("Cache-Control", "no-store");
    res.status = 200;
    res.contentType = "application/json";
    try {
        RestResult r = invoker_(call);
        if (res.streamed())
            return;   // written in pieces
        if (r.status == 204) {
            res.status = 204;
            return;
        }
        res.status = r.status;
        res.contentType = "application/json";
        res.body = formatResult(r.command, std::move(r.values));
    } catch (...) {
        // Part of the answer is gone: the listener cuts it short.
        if (res.committed())
            throw;
        res.discardWritten();
        try {
            throw;
        } catch (const RestError& e) {
            answerError(res, e.status(), e.what());
        } catch (const nlohmann::json::exception& e) {
            answerError(res, 400, e.what());
        } catch (const std::exception& e) {
            answerError(res, 500, e.what());
        } catch (...) {
            answerError(res, 500, "Erro desconhecido");
        }
    }
}

} // namespace platform::rest
