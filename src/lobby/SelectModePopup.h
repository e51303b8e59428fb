#pragma once

#include <string>

#include "Controller.h"

// The currency popup between the dashboard's "online" and "tournament" commands and a table:
// chips or diamonds. A child of the dashboard for the whole run, collapsed (itself and its
// panel at scale zero) until OpenUI expands it; closing collapses it again.
//
//     auto* modes = Instantiate<SelectModePopup>(dashboard);   // once, collapsed
//     SelectModePopup::Inst()->OpenUI();                       // "online", "tournament"
//     if (SelectModePopup::Inst()->IsCollapsed()) ...          // the back key may quit
class SelectModePopup : public Controller {
    Q_OBJECT
public:
    SelectModePopup();
    ~SelectModePopup() override;

    // The one mode popup while it exists.
    static SelectModePopup* Inst() { return inst_; }

    // Expands the popup: its panel scales from zero to one.
    void OpenUI();
    // "playchips", "playdiamonds"; anything else only closes. Every command closes the popup.
    void OnUIClick(const std::string& command) override;
    // Asks the server for the tournaments of one currency ("TOURNAMENTLIST").
    void OpenTournament(bool isChips);
    // Scales the panel to zero, then collapses the popup.
    void Close();

    // Collapsed: the dashboard counts the popup as closed (its back key may quit).
    bool IsCollapsed() const { return scaleX() == 0; }
    // Expanded and not closing: it takes commands and the back key.
    bool IsOpen() const { return !IsCollapsed() && !closing_; }

    Node* _blurBG;  // the dimmer, faded with the panel
    Node* popupObj;
    Node* Title;
    Node* btnChips;
    Node* btnDiamonds;
    Node* chipsLabel;
    Node* diamondsLabel;
    Node* chipsCaption;
    Node* diamondsCaption;
    Node* btnClose;

private:
    Routine WatchBackKey();
    void Collapse();
    static SelectModePopup* inst_;
    bool closing_ = false;
};
