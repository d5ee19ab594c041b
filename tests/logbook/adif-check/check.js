// SPDX-License-Identifier: GPL-3.0-or-later
// Usage: node check.js FILE — parses FILE with tcadif and prints {"qsos": [...]} on standard output.
// Exits 1 with the parser's complaint when the file is not valid ADIF.
//
// ADIF lengths count bytes, and the file is UTF-8. tcadif counts the characters of the string it
// is given, so it is given one character per byte (latin1): a length in characters instead of bytes
// then cuts a value short here just as it does in the logging programs. Its checks of the field
// types see the bytes above 127 as '?' (its String type is ASCII-only, while real readers take
// UTF-8 text); the values printed are the bytes read back as UTF-8.
'use strict';

const fs = require('fs');
const { ADIF, Field } = require('tcadif');

// Every field of every record, as the bytes it declares, decoded as UTF-8.
function rawRecords(text) {
    const records = [];
    let fields = {};
    for (;;) {
        const field = Field.parse(text);
        if (field === null)
            break;
        text = text.slice(field.bytesConsumed);
        if (field.fieldName === 'EOR') {
            records.push(fields);
            fields = {};
        } else if (field.fieldName === 'EOH') {
            fields = {};
        } else {
            fields[field.fieldName] = field.data;
        }
    }
    return records;
}

try {
    const text = fs.readFileSync(process.argv[2]).toString('latin1');
    const parsed = ADIF.parse(text.replace(/[\u0080-\u00ff]/g, '?')).toObject();
    const raw = rawRecords(text);
    if (raw.length !== parsed.qsos.length)
        throw new Error(`${raw.length} records read, ${parsed.qsos.length} parsed`);
    const qsos = parsed.qsos.map((qso, i) => {
        const out = { ...qso };
        for (const [name, value] of Object.entries(raw[i])) {
            if (/[\u0080-\u00ff]/.test(value ?? ''))
                out[name] = Buffer.from(value, 'latin1').toString('utf8');
        }
        return out;
    });
    process.stdout.write(JSON.stringify({ header: parsed.header, qsos }));
} catch (error) {
    process.stderr.write(`ADIF check failed: ${error.message} ${JSON.stringify(error)}\n`);
    process.exit(1);
}
