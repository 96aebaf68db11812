// The REST dispatcher. Paths under "/datasnap" need the REST account (HTTP
// basic authentication, 401 otherwise); "/datasnap/rest/<class>/<method>/<args…>"
// is handed to the application's invoker with the verb rule applied (GET
// calls the method named, POST "update"+name, PUT "accept"+name, DELETE
// "cancel"+name; method and class names are matched without regard to case
// by the invoker). Every other path answers the default page, without
// credentials. Invoker failures become error statuses with the message as a
// JSON text; the invoker never takes the server down.
#pragma once
#include "platform/rest/BasicAuth.h"
#include "platform/rest/HttpListener.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::rest {

struct RestCall {
    const HttpRequest& request;
    std::string className;           // decoded path segment
    std::string methodName;          // after the verb rule, e.g. "updateClientes"
    std::vector<std::string> args;   // decoded path segments after the method
    // The request content: the body (POST, PUT, DELETE), or for GET the raw
    // query string as sent (see UrlCodec's queryFields to read it by position);
    // the request's own text, not a copy (an upload of many MB sits in memory once).
    const std::string& content;
    // The answer being made. An invoker that writes a large answer in pieces
    // (HttpResponse::write: the bare JSON, as the formatter would leave it)
    // makes that the answer; its RestResult is then not used. Status 200 and
    // content type "application/json" are set before the invoker runs.
    HttpResponse* response = nullptr;
};

struct RestResult {
    std::string command;             // "Class.Method" as registered, for the formatter
    std::vector<std::string> values; // JSON texts: the result, then out parameters
    int status = 200;                // 204: answered with no body
};

// An answer other than success, with the text sent to the caller.
class RestError : public std::runtime_error {
public:
    RestError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

using Invoker = std::function<RestResult(const RestCall&)>;
// True for a class and method (as sent, before decoding) whose call neither
// needs the database nor waits: the listener answers it on its event loop.
using QuickCall = std::function<bool(const std::string& className, const std::string& methodName)>;

class Dispatcher {
public:
    Dispatcher(RestAccount account, Invoker invoker, QuickCall quick = {});
    // Checks the account (unless the listener's head check already accepted
    // it), then routes the call.
    void handle(const HttpRequest& req, HttpResponse& res) const;
    // The listener's head check: paths under "/datasnap" need the account
    // (the 401 answer is filled here), the others are public; a GET of a
    // quick call with the account is HeadAccess::Quick.
    HeadAccess checkHead(const HttpRequest& req, HttpResponse& res) const;

    // The page answered outside "/datasnap".
    static const std::string& defaultPage();

private:
    RestAccount account_;
    Invoker invoker_;
    QuickCall quick_;
};

} // namespace platform::rest
