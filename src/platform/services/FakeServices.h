#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Services.h"

// In-memory stand-ins for tests. They answer at once (inside the call) unless told to
// hold, and record what they were asked to do.

class FakeSettingsStore : public SettingsStore {
public:
    int GetInt(const std::string& key, int fallback) const override;
    void SetInt(const std::string& key, int value) override;
    std::string GetText(const std::string& key, const std::string& fallback) const override;
    void SetText(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
    void Remove(const std::string& key) override { values_.erase(key); }
    // Only counts: values can be read back with or without a save.
    void Save() override { ++saveCount_; }

    int SaveCount() const { return saveCount_; }

private:
    // Integers are kept as text too, so GetText returns what SetInt wrote, and GetInt parses what
    // SetText wrote.
    std::map<std::string, std::string> values_;
    int saveCount_ = 0;
};

class FakeHttpClient : public HttpClient {
public:
    // A scripted success needs only a body. The fields reach the callback as they stand, so an
    // error text is passed on even when ok is true.
    struct Response {
        bool ok = true;
        std::string body;
        std::string error;
    };

    void Get(const std::string& url, Callback callback) override;
    // A scripted body larger than the options allow fails with "response too large".
    RequestId Fetch(const std::string& url, const FetchOptions& options,
                    Callback callback) override;
    // Recorded in Posts(); answered like a GET of the same URL (held the same way).
    RequestId PostMultipart(const std::string& url, const std::vector<FormPart>& parts,
                            const Headers& headers, const FetchOptions& options,
                            Callback callback) override;
    // A held request leaves the queue without an answer.
    void Abort(RequestId id) override;
    const std::vector<std::string>& Aborted() const { return aborted_; }

    // The answer to every later GET of url. An unscripted URL fails with "no response
    // scripted". The response is looked up when it is delivered.
    void Respond(const std::string& url, Response response) { responses_[url] = response; }
    // While holding, requests wait until released, oldest first.
    void SetHolding(bool holding) { holding_ = holding; }
    int PendingCount() const { return static_cast<int>(pending_.size()); }
    // Answers the oldest held request, whether or not holding is still on; false when none waits.
    bool ReleaseNext();
    void ReleaseAll();

    // URLs in the order asked, repeats included. They are noted before any answer, so held and
    // aborted requests appear as well.
    const std::vector<std::string>& Requests() const { return requests_; }

    struct Post {
        std::string url;
        std::vector<FormPart> parts;
        Headers headers;
        // The part named `name`, or null.
        const FormPart* Part(const std::string& name) const;
        // The value of the header `name`, or empty.
        std::string Header(const std::string& name) const;
    };
    const std::vector<Post>& Posts() const { return posts_; }

private:
    // Keeps its own copies of the URL and options, since a held request outlives the Fetch call
    // that received them by reference.
    struct Pending {
        RequestId id;
        std::string url;
        FetchOptions options;
        Callback callback;
    };
    void Deliver(const Pending& request) const;

    std::map<std::string, Response> responses_;
    std::deque<Pending> pending_;
    std::vector<std::string> requests_;
    std::vector<std::string> aborted_;
    std::vector<Post> posts_;
    // Starts at 1 because 0 must never name a request.
    RequestId nextId_ = 1;
    // Switching this off does not release what is queued: those requests still wait for a release,
    // and new ones are answered ahead of them.
    bool holding_ = false;
};

// Records effects and tracks the music without playing sound. The path and the playing state are
// independent: SetMusic neither starts nor stops the music, and PlayMusic counts as playing even
// with no path set.
class FakeAudioService : public AudioService {
public:
    // Replaces the earlier list, so the clip count is that of the last load.
    void LoadClips(const std::vector<std::string>& paths) override { clips_ = paths; }
    int ClipCount() const override { return static_cast<int>(clips_.size()); }
    // The id is not checked against the loaded clips; the test sees whatever was asked for.
    void PlayEffect(int clipId) override { played_.push_back(clipId); }
    void SetMusic(const std::string& path) override { music_ = path; }
    void PlayMusic() override { musicPlaying_ = true; }
    void StopMusic() override { musicPlaying_ = false; }
    bool IsMusicPlaying() const override { return musicPlaying_; }

    const std::vector<int>& Played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    const std::vector<std::string>& Clips() const { return clips_; }
    const std::string& Music() const { return music_; }

private:
    std::vector<std::string> clips_;
    std::vector<int> played_;
    std::string music_;
    bool musicPlaying_ = false;
};

// Connected until a test says otherwise. A change is not announced; code sees it at its next
// HasNetwork call.
class FakeReachability : public Reachability {
public:
    bool HasNetwork() const override { return hasNetwork_; }
    void SetHasNetwork(bool hasNetwork) { hasNetwork_ = hasNetwork; }

private:
    bool hasNetwork_ = true;
};

// The public fields are the answers: a test assigns them, and later calls return the new values.
class FakeDeviceInfo : public DeviceInfo {
public:
    std::string DeviceId() const override { return deviceId; }
    std::string AppVersion() const override { return appVersion; }
    std::string ProductName() const override { return productName; }

    std::string deviceId = "fake-device-id";
    std::string appVersion = "1.0.0";
    std::string productName = "quillora";
};

// Keeps every toast in order with its raw duration code, where the desktop toast holds one at a
// time and turns the code into milliseconds.
class FakeToast : public Toast {
public:
    struct Shown {
        std::string message;
        int durationCode;
    };
    void ShowToast(const std::string& message, int durationCode) override {
        shown_.push_back({message, durationCode});
    }
    const std::vector<Shown>& ShownToasts() const { return shown_; }

private:
    std::vector<Shown> shown_;
};

// Answers every capture with the scripted path (empty: the capture was cancelled), at once
// or, while holding, when released.
class FakePhotoCamera : public PhotoCamera {
public:
    void Capture(int maxSide, Callback done) override {
        sides_.push_back(maxSide);
        if (holding_) {
            held_.push_back(std::move(done));
            return;
        }
        done(path_);
    }
    void SetResult(std::string path) { path_ = std::move(path); }
    void SetHolding(bool holding) { holding_ = holding; }
    bool ReleaseNext() {
        if (held_.empty()) return false;
        Callback done = std::move(held_.front());
        held_.pop_front();
        done(path_);
        return true;
    }
    // The largest side asked for at each capture.
    const std::vector<int>& Captures() const { return sides_; }

private:
    std::string path_;
    bool holding_ = false;
    std::deque<Callback> held_;
    std::vector<int> sides_;
};

class FakeVibration : public Vibration {
public:
    void Vibrate() override { ++count_; }
    int Count() const { return count_; }

private:
    int count_ = 0;
};

class FakeScreenAwake : public ScreenAwake {
public:
    void KeepAwake(bool on) override { calls_.push_back(on); }
    // The last call wins and calls are not counted against each other: on, on, off reads as not
    // awake. Before the first call it is false.
    bool IsKeptAwake() const { return !calls_.empty() && calls_.back(); }
    const std::vector<bool>& Calls() const { return calls_; }

private:
    std::vector<bool> calls_;
};

class FakeAppLifecycle : public AppLifecycle {
public:
    // Only counts. It raises no AboutToQuit event; a test that needs one calls RaiseAboutToQuit
    // itself.
    void Quit() override { ++quitCount_; }
    int QuitCount() const { return quitCount_; }

    void RaisePaused() { Raise(Event::Paused); }
    void RaiseResumed() { Raise(Event::Resumed); }
    void RaiseAboutToQuit() { Raise(Event::AboutToQuit); }

private:
    int quitCount_ = 0;
};

class FakeCredentialStore : public CredentialStore {
public:
    void Write(const std::string& key, const std::string& secret, Callback done) override;
    void Read(const std::string& key, Callback done) override;
    void Delete(const std::string& key, Callback done) override;

    // While set (non-empty), every operation fails with this error and changes nothing.
    void SetFailure(std::string error) { failure_ = std::move(error); }
    // Reads the stored secrets directly, so it works even while a failure is set.
    const std::map<std::string, std::string>& Secrets() const { return secrets_; }

private:
    bool Failing(const Callback& done) const;

    std::map<std::string, std::string> secrets_;
    std::string failure_;
};

// Lets a test play the push service: it sets the availability answer, then delivers tokens and
// messages by hand to whoever has subscribed.
class FakePushService : public PushService {
public:
    // Answers at once with `available` and `status`.
    void CheckAvailability(StatusCallback done) override {
        // Counted before the answer, so a callback that asks for the count finds its own check
        // included.
        ++checks_;
        done(available, status);
    }
    void Subscribe(TokenHandler onToken, MessageHandler onMessage) override {
        // Both handlers are replaced together, so a second subscriber displaces the first, and two
        // empty handlers end the subscription.
        onToken_ = std::move(onToken);
        onMessage_ = std::move(onMessage);
    }

    // What the service hands to the subscriber; nothing while nobody is subscribed.
    void DeliverToken(const std::string& token) {
        // A token delivered before anyone subscribes is dropped, not kept for later, so a test
        // must subscribe first.
        if (onToken_) onToken_(token);
    }
    void DeliverMessage(const Data& data) {
        if (onMessage_) onMessage_(data);
    }
    // One handler of the two is enough to count as subscribed.
    bool Subscribed() const { return bool(onToken_) || bool(onMessage_); }
    int Checks() const { return checks_; }

    // The two answers are independent: setting available to false leaves the status text as it
    // was, so a test changes both.
    bool available = true;
    std::string status = "available";

private:
    TokenHandler onToken_;
    MessageHandler onMessage_;
    int checks_ = 0;
};

class FakeShareSheet : public ShareSheet {
public:
    struct Shared {
        std::string file, subject, text;
    };
    void Share(const std::string& file, const std::string& subject,
               const std::string& text) override {
        // Stores the file only as the text it was given; nothing is opened or checked.
        shared_.push_back({file, subject, text});
    }
    const std::vector<Shared>& SharedMessages() const { return shared_; }

private:
    std::vector<Shared> shared_;
};

// Records every address it is asked to open and opens each (refusing nothing).
class FakeAddressOpener : public AddressOpener {
public:
    bool Open(const std::string& address) override {
        opened_.push_back(address);
        return true;
    }
    const std::vector<std::string>& Opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

// Records every flow it is asked for and holds it until the test ends it (Grant, Come back,
// Cancel); the authorized GETs answer at once from scripted bodies by address.
class FakeBrowserSignIn : public BrowserSignIn {
public:
    void SignIn(const Provider& provider, GrantCallback done) override;
    void OpenDialog(const std::string& address, const std::string& redirectKey,
                    RedirectCallback done) override;
    void Cancel() override;
    bool Waiting() const override { return bool(grantDone_) || bool(redirectDone_); }
    bool SignedIn() const override { return signedIn; }
    // Forgets the user, unless `keepsUser` (a provider slow to log out).
    void SignOut() override;
    void AuthorizedGet(const std::string& url, const std::string& accessToken,
                       HttpClient::Callback done) override;

    // Ends the sign-in under way with this grant (nothing when none waits).
    void Finish(const Grant& grant);
    // Ends the dialog under way: the browser came back with this query, or `status` otherwise.
    void ComeBack(const std::map<std::string, std::string>& query);
    void EndDialog(Status status, const std::string& description = {});

    // A granted Finish sets it; SignOut clears it unless keepsUser.
    bool signedIn = false;
    bool keepsUser = false;
    int signOuts = 0;

    // The body of every later GET of url (ok false: the GET fails with `error`).
    void Respond(const std::string& url, FakeHttpClient::Response response) {
        responses_[url] = std::move(response);
    }

    const std::vector<Provider>& SignIns() const { return signIns_; }
    const std::vector<std::string>& Dialogs() const { return dialogs_; }
    // The authorized GETs: address and bearer token.
    const std::vector<std::pair<std::string, std::string>>& Gets() const { return gets_; }

private:
    GrantCallback grantDone_;
    RedirectCallback redirectDone_;
    std::vector<Provider> signIns_;
    std::vector<std::string> dialogs_;
    std::vector<std::pair<std::string, std::string>> gets_;
    std::map<std::string, FakeHttpClient::Response> responses_;
};

// Owns one fake of each service; services() is what code under test takes.
class FakeServices {
public:
    FakeServices();

    // Replacing a service in this struct destroys the fake in that slot, and the typed accessor
    // for it must not be used afterwards.
    Services& services() { return services_; }

    FakeSettingsStore& settings() { return *settings_; }
    FakeHttpClient& http() { return *http_; }
    FakeHttpClient& httpSecondary() { return *httpSecondary_; }
    FakeAudioService& audio() { return *audio_; }
    FakeReachability& reachability() { return *reachability_; }
    FakeDeviceInfo& device() { return *device_; }
    FakeToast& toast() { return *toast_; }
    FakeVibration& vibration() { return *vibration_; }
    FakePhotoCamera& camera() { return *camera_; }
    FakeScreenAwake& screenAwake() { return *screenAwake_; }
    FakeAppLifecycle& lifecycle() { return *lifecycle_; }
    FakeCredentialStore& credentials() { return *credentials_; }
    FakePushService& push() { return *push_; }
    FakeShareSheet& shareSheet() { return *shareSheet_; }
    FakeAddressOpener& addressOpener() { return *addressOpener_; }
    FakeBrowserSignIn& browserSignIn() { return *browserSignIn_; }

private:
    Services services_;
    FakeSettingsStore* settings_;
    FakeHttpClient* http_;
    FakeHttpClient* httpSecondary_;
    FakeAudioService* audio_;
    FakeReachability* reachability_;
    FakeDeviceInfo* device_;
    FakeToast* toast_;
    FakeVibration* vibration_;
    FakePhotoCamera* camera_;
    FakeScreenAwake* screenAwake_;
    FakeAppLifecycle* lifecycle_;
    FakeCredentialStore* credentials_;
    FakePushService* push_;
    FakeShareSheet* shareSheet_;
    FakeAddressOpener* addressOpener_;
    FakeBrowserSignIn* browserSignIn_;
};
