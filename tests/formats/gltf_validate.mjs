// SPDX-License-Identifier: GPL-3.0-or-later
// Validates a .glb with the Khronos glTF validator and prints its counts:
//   node gltf_validate.mjs VALIDATOR_DIR FILE.glb
// Exit status 0 with no error, 1 with errors, 2 when it cannot run.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const [dir, file] = process.argv.slice(2);
const require = createRequire(dir + '/');
const validator = require('gltf-validator');
try {
  const report = await validator.validateBytes(new Uint8Array(readFileSync(file)));
  const i = report.issues;
  console.log(`errors ${i.numErrors} warnings ${i.numWarnings} infos ${i.numInfos} hints ${i.numHints}`);
  for (const m of i.messages) console.log(`${m.severity} ${m.code} ${m.pointer || ''} ${m.message}`);
  const info = report.info || {};
  console.log(`primitives ${info.totalTriangleCount ?? '-'} triangles, drawcalls ${info.drawCallCount ?? '-'}`);
  process.exit(i.numErrors === 0 ? 0 : 1);
} catch (e) {
  console.log(String(e));
  process.exit(2);
}
