// SPDX-License-Identifier: GPL-3.0-or-later
// Usage: node check.js FILE — parses FILE with tcadif and prints {"qsos": [...]} on standard output.
// Exits 1 with the parser's complaint when the file is not valid ADIF.
'use strict';

const fs = require('fs');
const { ADIF } = require('tcadif');

try {
    const text = fs.readFileSync(process.argv[2], 'utf8');
    const parsed = ADIF.parse(text).toObject();
    process.stdout.write(JSON.stringify({ header: parsed.header, qsos: parsed.qsos }));
} catch (error) {
    process.stderr.write(`ADIF check failed: ${error.message} ${JSON.stringify(error)}\n`);
    process.exit(1);
}
