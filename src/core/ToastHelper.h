#pragma once

#include <string>

// The device's short toast messages (GS::ShowToastMsg goes through here), and the texts the
// client shows with them, all with duration code 2.
class ToastHelper {
public:
    // Shows the message as a toast; the duration code goes to the toast service unchanged.
    static void ShowToast(const std::string& message, int durationCode);

    static constexpr int kDurationCode = 2;

    static constexpr const char* kPurchaseSucceeded = "Your purchase was successfull.";
    static constexpr const char* kPurchaseFailed = "Your purchase was fail.";
    static constexpr const char* kPurchasePending = "Pending process is in running !";
    static constexpr const char* kMailNotValid = "Mail address not valid!";
    static constexpr const char* kPasswordInvalid = "Password invalid!";
    static constexpr const char* kFacebookCancelled = "User cancel facebook login.";
    static constexpr const char* kFacebookNoDetails =
        "Facebook did not tell who you are. Please try again.";
    static constexpr const char* kProfileUpdated = "Profile update successfully";
    static constexpr const char* kUploadError = "Upload error!";
    static constexpr const char* kPasswordNotKept =
        "Your password could not be saved on this device. You will be asked for it next time.";
    static constexpr const char* kPasswordNotForgotten =
        "Your password could not be removed from this device.";
};
