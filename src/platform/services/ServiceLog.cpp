#include "ServiceLog.h"

Q_LOGGING_CATEGORY(lcSettings, "quillora.settings")
// Each failed request is a debug line, off unless asked for (QT_LOGGING_RULES=
// "quillora.http.debug=true"): its caller says what the failure means.
Q_LOGGING_CATEGORY(lcHttp, "quillora.http", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTls, "quillora.tls")
Q_LOGGING_CATEGORY(lcAudio, "quillora.audio")
Q_LOGGING_CATEGORY(lcReachability, "quillora.reachability")
Q_LOGGING_CATEGORY(lcDevice, "quillora.device")
Q_LOGGING_CATEGORY(lcToast, "quillora.toast")
Q_LOGGING_CATEGORY(lcLifecycle, "quillora.lifecycle")
Q_LOGGING_CATEGORY(lcCredentials, "quillora.credentials")
Q_LOGGING_CATEGORY(lcShare, "quillora.share")
Q_LOGGING_CATEGORY(lcSignIn, "quillora.signin")
