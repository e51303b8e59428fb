/*
 * Answers from scripted maps and records each call, so that tests can drive code that needs
 * settings, HTTP, credentials or a browser sign-in. HTTP requests take a number and are then
 * either delivered inside the call or queued until released; both ways end in Deliver, which looks
 * up the response by URL. Sign-ins and dialogs park their callback instead, until the test ends
 * them or a newer flow cancels them. FakeServices puts the fakes into the service slots, which own
 * them, and keeps typed pointers for the test.
 */
#include "FakeServices.h"

#include <charconv>

int FakeSettingsStore::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    int value = 0;
    const char* first = it->second.data();
    const char* last = first + it->second.size();
    auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be a number in range: "12" gives 12, while "12px" stops at the p, so end
    // is not last and the fallback is returned, as it is for an empty text.
    return error == std::errc() && end == last ? value : fallback;
}

void FakeSettingsStore::SetInt(const std::string& key, int value) {
    // Numbers share the map with texts, so a stored 7 reads back through GetText as "7".
    values_[key] = std::to_string(value);
}

std::string FakeSettingsStore::GetText(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void FakeSettingsStore::SetText(const std::string& key, const std::string& value) {
    values_[key] = value;
}

void FakeHttpClient::Get(const std::string& url, Callback callback) {
    Fetch(url, {}, std::move(callback));
}

HttpClient::RequestId FakeHttpClient::Fetch(const std::string& url, const FetchOptions& options,
                                            Callback callback) {
    requests_.push_back(url);
    Pending request{nextId_++, url, options, std::move(callback)};
    const RequestId id = request.id;
    // Unless holding, the callback has already run when the caller receives the id, so a later
    // Abort with it finds nothing.
    if (holding_)
        pending_.push_back(std::move(request));
    else
        Deliver(request);
    return id;
}

HttpClient::RequestId FakeHttpClient::PostMultipart(const std::string& url,
                                                    const std::vector<FormPart>& parts,
                                                    const Headers& headers,
                                                    const FetchOptions& options,
                                                    Callback callback) {
    // Posts are not added to requests_, but they draw ids from the same counter, so an Abort id
    // never matches both a GET and a post.
    posts_.push_back({url, parts, headers});
    Pending request{nextId_++, url, options, std::move(callback)};
    const RequestId id = request.id;
    if (holding_)
        pending_.push_back(std::move(request));
    else
        Deliver(request);
    return id;
}

const HttpClient::FormPart* FakeHttpClient::Post::Part(const std::string& name) const {
    for (const FormPart& part : parts)
        if (part.name == name) return &part;
    return nullptr;
}

std::string FakeHttpClient::Post::Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (key == name) return value;
    return {};
}

void FakeHttpClient::Abort(RequestId id) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
        if (it->id == id) {
            // The URL is copied before erase destroys the entry; an id that is not queued records
            // nothing.
            aborted_.push_back(it->url);
            pending_.erase(it);
            return;
        }
}

bool FakeHttpClient::ReleaseNext() {
    if (pending_.empty()) return false;
    // Taken off the queue before delivery, so the callback can fetch, abort or release others
    // without disturbing this request.
    Pending request = std::move(pending_.front());
    pending_.pop_front();
    Deliver(request);
    return true;
}

void FakeHttpClient::ReleaseAll() {
    // Requests that callbacks queue during the loop are released too.
    while (ReleaseNext()) {
    }
}

void FakeHttpClient::Deliver(const Pending& request) const {
    auto it = responses_.find(request.url);
    if (it == responses_.end()) {
        request.callback(false, {}, "no response scripted for " + request.url);
        return;
    }
    // A copy, because the callback may script this URL again and overwrite the map entry while its
    // body is still in use.
    const Response response = it->second;
    const auto limit = request.options.maxBodyBytes;
    // With a limit of 10, a body of 10 bytes passes and one of 11 fails, even if the scripted
    // response was itself a failure.
    if (limit > 0 && static_cast<std::int64_t>(response.body.size()) > limit) {
        request.callback(false, {}, "response too large");
        return;
    }
    request.callback(response.ok, response.body, response.error);
}

// True means that done has already been called with the failure, so the caller must return without
// calling it again.
bool FakeCredentialStore::Failing(const Callback& done) const {
    if (failure_.empty()) return false;
    done({Status::Failed, {}, failure_});
    return true;
}

void FakeCredentialStore::Write(const std::string& key, const std::string& secret, Callback done) {
    if (Failing(done)) return;
    secrets_[key] = secret;
    done({Status::Ok, {}, {}});
}

void FakeCredentialStore::Read(const std::string& key, Callback done) {
    if (Failing(done)) return;
    auto it = secrets_.find(key);
    if (it == secrets_.end())
        done({Status::NotFound, {}, "no secret stored under " + key});
    else
        done({Status::Ok, it->second, {}});
}

void FakeCredentialStore::Delete(const std::string& key, Callback done) {
    if (Failing(done)) return;
    // Deleting a key that holds nothing also reports Ok.
    secrets_.erase(key);
    done({Status::Ok, {}, {}});
}

void FakeBrowserSignIn::SignIn(const Provider& provider, GrantCallback done) {
    // Ends any flow still waiting, whose callback would otherwise be overwritten and never run.
    Cancel();
    signIns_.push_back(provider);
    grantDone_ = std::move(done);
}

void FakeBrowserSignIn::OpenDialog(const std::string& address, const std::string& redirectKey,
                                   RedirectCallback done) {
    Cancel();
    // The redirect parameter starts the query or extends it: with the key "back", "page" becomes
    // "page?back=..." and "page?x=1" becomes "page?x=1&back=...".
    dialogs_.push_back(address + (address.find('?') == std::string::npos ? "?" : "&") +
                       redirectKey + "=http%3A%2F%2F127.0.0.1%3A1%2F");
    redirectDone_ = std::move(done);
}

void FakeBrowserSignIn::Cancel() {
    if (grantDone_) Finish({Status::Cancelled, {}, {}, {}, "given up"});
    if (redirectDone_) EndDialog(Status::Cancelled, "given up");
}

void FakeBrowserSignIn::SignOut() {
    Cancel();
    ++signOuts;
    if (!keepsUser) signedIn = false;
}

void FakeBrowserSignIn::Finish(const Grant& grant) {
    // Set before the callback runs, so that it already sees the user as signed in.
    if (grant.status == Status::Granted) signedIn = true;
    // The slot is emptied before the call, so Waiting() is false inside the callback and a sign-in
    // started there is kept. A moved-from std::function has no specified content, hence the
    // explicit null.
    GrantCallback done = std::move(grantDone_);
    grantDone_ = nullptr;
    if (done) done(grant);
}

void FakeBrowserSignIn::ComeBack(const std::map<std::string, std::string>& query) {
    RedirectCallback done = std::move(redirectDone_);
    redirectDone_ = nullptr;
    if (done) done({Status::Granted, query, {}});
}

void FakeBrowserSignIn::EndDialog(Status status, const std::string& description) {
    RedirectCallback done = std::move(redirectDone_);
    redirectDone_ = nullptr;
    if (done) done({status, {}, description});
}

void FakeBrowserSignIn::AuthorizedGet(const std::string& url, const std::string& accessToken,
                                      HttpClient::Callback done) {
    gets_.emplace_back(url, accessToken);
    auto it = responses_.find(url);
    if (it == responses_.end()) {
        done(false, {}, "no response scripted for " + url);
        return;
    }
    const FakeHttpClient::Response response = it->second;
    done(response.ok, response.body, response.error);
}

namespace {
// The raw pointer is taken before the move empties the unique_ptr; it stays valid only while the
// slot keeps this object.
template <typename T, typename Base>
T* Install(std::unique_ptr<Base>& slot) {
    auto fake = std::make_unique<T>();
    T* raw = fake.get();
    slot = std::move(fake);
    return raw;
}
}  // namespace

// services_ must stay declared before the pointers: members are initialized in declaration order,
// and each Install writes into one of its slots.
FakeServices::FakeServices()
    : settings_(Install<FakeSettingsStore>(services_.settings)),
      http_(Install<FakeHttpClient>(services_.http)),
      httpSecondary_(Install<FakeHttpClient>(services_.httpSecondary)),
      audio_(Install<FakeAudioService>(services_.audio)),
      reachability_(Install<FakeReachability>(services_.reachability)),
      device_(Install<FakeDeviceInfo>(services_.device)),
      toast_(Install<FakeToast>(services_.toast)),
      vibration_(Install<FakeVibration>(services_.vibration)),
      camera_(Install<FakePhotoCamera>(services_.camera)),
      screenAwake_(Install<FakeScreenAwake>(services_.screenAwake)),
      lifecycle_(Install<FakeAppLifecycle>(services_.lifecycle)),
      credentials_(Install<FakeCredentialStore>(services_.credentials)),
      push_(Install<FakePushService>(services_.push)),
      shareSheet_(Install<FakeShareSheet>(services_.shareSheet)),
      addressOpener_(Install<FakeAddressOpener>(services_.addressOpener)),
      browserSignIn_(Install<FakeBrowserSignIn>(services_.browserSignIn)) {}
