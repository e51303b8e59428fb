"use strict";
// Profiles: the share bonus ("CFSB").

function install({ game }) {
    const { accounts, log, RequestError } = game;

    // The share bonus: "totalChips" is the new chips balance as a text of digits.
    function shareBonus(payload, ctx) {
        const result = game.limited(() => accounts.shareBonus(ctx.accountId()));
        if (result.error) throw new RequestError(result.error);
        const chips = game.available(ctx.accountId(), "chips");
        log(`share bonus -> ${ctx.accountId()}, chips ${chips}`);
        ctx.reply("success", "", { totalChips: String(chips) });
    }

    game.addHandlers({ CFSB: shareBonus });
}

module.exports = { install };
