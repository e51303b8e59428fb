#include "ServiceLog.h"

Q_LOGGING_CATEGORY(lcSettings, "quillora.settings")
Q_LOGGING_CATEGORY(lcHttp, "quillora.http")
Q_LOGGING_CATEGORY(lcTls, "quillora.tls")
Q_LOGGING_CATEGORY(lcAudio, "quillora.audio")
Q_LOGGING_CATEGORY(lcReachability, "quillora.reachability")
Q_LOGGING_CATEGORY(lcDevice, "quillora.device")
Q_LOGGING_CATEGORY(lcToast, "quillora.toast")
Q_LOGGING_CATEGORY(lcLifecycle, "quillora.lifecycle")
Q_LOGGING_CATEGORY(lcCredentials, "quillora.credentials")
