"use strict";
// The features of the game beyond its tables, each a module that registers its request codes
// in the game's handler table and, where it needs them, HTTP routes on the server's port and
// control API routes. install(env) with env = {game (the game's core), http, control,
// settings (the server's), scheduler, log, features}. The game installs them when it is
// created, in this order. A module with a `name` may return what it offers the others; they
// find it as env.features[name] (a module installed later is there by the first request).

const FEATURES = [
    require("./signin"),
    require("./profiles"),
    require("./graph"),
    require("./uploads"),
    require("./providers"),
    require("./wallet"),
    require("./kyc"),
    require("./store"),
];

// http.add(prefix, fn(req, res, url)): requests whose path starts with prefix.
// control.add("METHOD name", fn(body, query)): a control API route.
function createRoutes() {
    const http = [];
    const control = new Map();
    return {
        http: { add: (prefix, fn) => http.push({ prefix, fn }) },
        control: {
            add(name, fn) {
                if (control.has(name)) throw new Error(`control route ${name} added twice`);
                control.set(name, fn);
            },
        },
        // true when a feature took the request
        serve(req, res, url) {
            const route = http.find((r) => url.pathname.startsWith(r.prefix));
            if (!route) return false;
            route.fn(req, res, url);
            return true;
        },
        controlRoutes: () => Object.fromEntries(control),
    };
}

function installFeatures(env) {
    const features = {};
    for (const feature of FEATURES) {
        const offered = feature.install({ ...env, features });
        if (feature.name) features[feature.name] = offered ?? {};
    }
}

module.exports = { createRoutes, installFeatures, FEATURES };
