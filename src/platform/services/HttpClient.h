#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// HTTP requests. Every request is independent; its callback runs exactly once, on the
// main thread (the desktop client always after Get has returned; the fake may call back
// inside Get, so callers must not depend on either order), unless the request is aborted
// first. ok is true only for a successful (2xx) response; otherwise errorText says what
// went wrong and body holds whatever the server sent, if anything.
class HttpClient {
public:
    using Callback =
        std::function<void(bool ok, const std::string& body, const std::string& errorText)>;
    // Names one request for Abort; never 0.
    using RequestId = std::uint64_t;

    struct FetchOptions {
        // A body larger than this (announced or received) stops the transfer and fails
        // the request with "response too large"; 0 takes any size.
        std::int64_t maxBodyBytes = 0;
        // Nothing arriving for this long (connecting, the answer's head or its body) stops
        // the transfer and fails the request with "timed out: ..."; 0: the client's own.
        double stallSeconds = 0;
        // Not done this long after it started, however it trickles: stopped the same way;
        // 0: no such limit.
        double totalSeconds = 0;
    };

    // One part of a multipart form: a text field, or a file when fileName is set.
    struct FormPart {
        std::string name;
        std::string value;  // the text, or the file's bytes
        std::string fileName;
        std::string contentType;  // a file's type ("image/png")
    };
    using Headers = std::vector<std::pair<std::string, std::string>>;

    virtual ~HttpClient() = default;

    virtual void Get(const std::string& url, Callback callback) = 0;
    // Get with options, and an id that stops the request.
    virtual RequestId Fetch(const std::string& url, const FetchOptions& options,
                            Callback callback) = 0;
    // A multipart/form-data POST of `parts`, in order, with extra request headers. The
    // options and the callback as for Fetch (a 4xx answer fails, with the server's body).
    virtual RequestId PostMultipart(const std::string& url, const std::vector<FormPart>& parts,
                                    const Headers& headers, const FetchOptions& options,
                                    Callback callback) = 0;
    // Stops a request still running: its transfer is aborted and its callback never runs.
    // An id that finished or is unknown is ignored.
    virtual void Abort(RequestId id) = 0;
};
