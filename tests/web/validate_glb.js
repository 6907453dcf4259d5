// Checks GLB files with Khronos's glTF validator: any error or warning fails.
//
//   node validate_glb.js FILE.glb...
//
// Prints one line per file ("ok FILE" or the issues found, with their codes
// and JSON pointers) and exits 1 when any file has an error or a warning;
// infos and hints are shown but pass. Exits 77 when the validator is not
// installed (npm ci in this folder installs it).

'use strict';

const fs = require('fs');

let validator;
try {
  validator = require('gltf-validator');
} catch (error) {
  console.log('gltf-validator is not installed: run npm ci in ' + __dirname);
  process.exit(77);
}

async function check(file) {
  const bytes = new Uint8Array(fs.readFileSync(file));
  const report = await validator.validateBytes(bytes, { uri: file, maxIssues: 1000 });
  const issues = report.issues;
  const failing = issues.numErrors + issues.numWarnings;
  const severities = ['error', 'warning', 'info', 'hint'];
  for (const message of issues.messages) {
    console.log(`  ${severities[message.severity]} ${message.code} ${message.pointer || ''}: ${message.message}`);
  }
  console.log(`${failing ? 'FAILED' : 'ok'} ${file}: ${issues.numErrors} errors, ${issues.numWarnings} warnings, ` +
              `${issues.numInfos} infos, ${issues.numHints} hints`);
  return failing === 0;
}

async function main() {
  const files = process.argv.slice(2);
  if (files.length === 0) {
    console.log('usage: node validate_glb.js FILE.glb...');
    process.exit(2);
  }
  let passed = true;
  for (const file of files) {
    try {
      if (!(await check(file))) passed = false;
    } catch (error) {
      console.log(`FAILED ${file}: ${error}`);
      passed = false;
    }
  }
  process.exit(passed ? 0 : 1);
}

main();
