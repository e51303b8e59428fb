"use strict";
// AES-CBC with PKCS#7 padding over UTF-8 text, Base64 (standard alphabet, padded) outside.
// Key and IV are the ASCII bytes of the configured texts, "?" for each character outside ASCII
// (as the client takes them); the key length picks the AES size.
const crypto = require("crypto");

const ALGORITHMS = { 16: "aes-128-cbc", 24: "aes-192-cbc", 32: "aes-256-cbc" };
const BASE64 = /^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$/;

function asciiBytes(text) {
    return Buffer.from([...text].map((c) => (c.codePointAt(0) < 128 ? c : "?")).join(""), "latin1");
}

function createCipher(keyText, ivText) {
    const key = asciiBytes(keyText);
    const iv = asciiBytes(ivText);
    const algorithm = ALGORITHMS[key.length];
    if (!algorithm) throw new Error(`key must be 16, 24 or 32 bytes, got ${key.length}`);
    if (iv.length !== 16) throw new Error(`iv must be 16 bytes, got ${iv.length}`);
    const utf8 = new TextDecoder("utf-8", { fatal: true });

    return {
        encrypt(text) {
            const c = crypto.createCipheriv(algorithm, key, iv);
            return Buffer.concat([c.update(text, "utf8"), c.final()]).toString("base64");
        },
        // Throws on text that is not Base64, on bad padding and on plain text that is not UTF-8.
        decrypt(base64) {
            if (typeof base64 !== "string" || base64.length === 0 || !BASE64.test(base64)) {
                throw new Error("not Base64");
            }
            const d = crypto.createDecipheriv(algorithm, key, iv);
            const plain = Buffer.concat([d.update(Buffer.from(base64, "base64")), d.final()]);
            return utf8.decode(plain);
        },
    };
}

module.exports = { createCipher };
